#pragma once
// ThrowableObject: every object the player holds, throws and merges. Objects are pooled per kind by
// the spawner and are children of their kind's container for their whole life (the same parent is
// the same kind). Held at a holder through a parent constraint, thrown, live; two live objects of
// one kind that touch both stop, shrink and return to their pool, and the one whose collision
// handler ran first stores one merge record for the spawner. Below a water surface an object
// splashes and floats; the play mode can poke it by instance id. It reports to the rest of the game
// only through the gameplay messages.
//
// States (in use, live): pooled (no, no; inactive, collider off), held (yes, no; kinematic), thrown
// and settled (yes, yes; dynamic), merging (yes, no; kinematic, collider off, shrinking), popping in
// (yes, no; kinematic), floating (kinematic, collider off, floating body on).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Constraint.h"
#include "engine/core/Color.h"
#include "engine/core/Guid.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FloatingBody.h"
#include "engine/physics/WaterSurface.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/rx/Disposable.h"
#include "engine/task/Task.h"
#include "engine/tween/Tween.h"
#include "game/framework/MessageListener.h"
#include "game/framework/MessageSubscriberList.h"
#include "game/gameplay/ContactEffectMessage.h"

namespace engine {
class Collision;
}  // namespace engine

namespace game {

class IObjectPoke;
class ThrowableSpawner;

class ThrowableObject final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(ThrowableObject)
  ThrowableObject();
  ~ThrowableObject() override;
  // Fixed texts of the objects' assets.
  static constexpr const char* ColorPropertyName = "_BaseColor";
  static constexpr const char* IdleStateName = "Idle";
  static constexpr const char* HitTriggerName = "Hit";
  static constexpr const char* PokeTriggerName = "Poke";

  void Reflect(engine::Reflector& r) override;

  int32_t Kind() const noexcept { return m_kind; }
  bool IsInUse() const noexcept { return m_inUse; }
  bool IsLive() const noexcept { return m_live; }
  void SetLive(bool live) noexcept { m_live = live; }
  bool IsColliderEnabled() const noexcept { return m_colliderEnabled; }
  engine::Rigidbody* Body() const noexcept { return m_body.Get(); }
  // Made at Init, never changed; names the object in merge records.
  const engine::Guid& Id() const noexcept { return m_id; }
  bool IsAwaitingFirstContact() const noexcept { return m_awaitingFirstContact; }
  engine::Renderer* MeshRenderer() const noexcept { return m_renderer.Get(); }

  // One-time set-up after the object is made: owner, kind, ground mass, material instances and
  // their colours, and the subscriptions (playfield reset, poke, collisions, trigger stays), each
  // ending with the game object.
  void Init(ThrowableSpawner* spawner, int32_t kind, float groundMass);
  // Prepares an object taken from its pool: in use, not live, collider off, base scale, mass 1,
  // saved colours, dynamic with gravity, floating body off.
  void ResetForReuse();
  // Follows holder (the layer of the renderer's object becomes the holder's; the scale too when
  // withScale), or with none stops following (the default layer comes back).
  void AttachTo(engine::Transform* holder, bool withScale);
  // UseGravity = !value, then IsKinematic = value.
  void SetKinematic(bool value);
  void SetColliderEnabled(bool value);
  // Thrown: its first contact will be reported.
  void MarkThrown() noexcept { m_awaitingFirstContact = true; }
  // Hands the object back to its pool (nothing when it is not in use).
  void ReturnToPool();
  // The appearance of an object made by a merge: scales up from PopInStartScale, flashing, held
  // kinematic; dynamic and live when it ends or is cancelled.
  engine::Task<> PopInAsync();
  // Shrinks to ShrinkScale of the base scale over ShrinkDuration, then returns to the pool; a
  // cancelled shrink ends with the cancellation.
  engine::Task<> ShrinkAsync();
  // The partner of a merge: stops, collider off, kinematic, shrinks (not awaited).
  void StopForMerge();
  // The hit trigger, when the animator is in its idle state.
  void PlayHitReaction();

  // The scale and flash of the pop-in at progress t.
  void PopInStep(float t);

 protected:
  void OnDestroy() override;

 private:
  engine::Task<> OnCollisionAsync(engine::Ref<engine::GameObject> other, engine::Vector3 velocity);
  void OnCollision(const engine::Collision& collision);
  void OnWaterTrigger(engine::Collider& other);
  void OnPoke(const IObjectPoke& poke);
  void OnPlayfieldReset();
  void CancelMotions();
  void SetColors(float k);

  std::string m_groundTag = "Ground";
  engine::Ref<engine::Rigidbody> m_body;
  engine::Ref<engine::Collider> m_collider;
  engine::Ref<engine::ParentConstraint> m_parentConstraint;
  engine::Ref<engine::ScaleConstraint> m_scaleConstraint;
  engine::Ref<engine::Renderer> m_renderer;
  engine::Ref<ThrowableSpawner> m_spawner;
  int32_t m_kind = 0;
  int32_t m_defaultLayer = 0;
  bool m_inUse = false;
  bool m_awaitingFirstContact = false;
  bool m_colliderEnabled = false;
  bool m_live = false;
  engine::Vector3 m_baseScale = engine::Vector3::One();
  engine::Guid m_id;
  engine::TweenHandle m_shrinkMotion;
  engine::TweenHandle m_popInMotion;
  std::vector<engine::Ref<engine::Material>> m_materials;
  std::vector<engine::Color> m_savedColors;
  engine::Ref<engine::Transform> m_transform;
  static int s_colorPropertyId;
  engine::Ref<engine::Animator> m_animator;
  engine::Ref<engine::FloatingBody> m_floatBehaviour;
  ContactEffectMessage m_contactEffect;
  float m_groundMass = 1.0f;

  MessageListener m_resetListener;
  MessageListener m_pokeListener;
  bool m_initialized = false;
};

}  // namespace game
