#pragma once
// The stage's trigger zones and scene toggle:
//   PlayEndZone            publishes PlayEndZoneMessage with each collider that enters it (the play ends)
//   MaskedTriggerZone      publishes MaskedZoneMessage with each entering collider whose layer is in the mask
//   CameraFollowZone       after a play-end message, points its virtual camera at a follow target that
//                          tracks that object while the object is inside the zone's bounds
//   ToggleableSceneObject  shows or hides its target's game object for the play sessions and menus
// Zones report on trigger enter (every enter publishes, also for the same collider again).
#include <cstdint>

#include "engine/anim/Constraint.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/VirtualCamera.h"
#include "engine/task/Task.h"
#include "game/framework/MessageListener.h"
#include "game/framework/MessageSubscriberList.h"
#include "game/framework/SceneComponentProvider.h"
#include "game/gameplay/ZoneMessages.h"

namespace game {

class PlayEndZone final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(PlayEndZone)
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  PlayEndZoneMessage m_message;
};

class MaskedTriggerZone final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(MaskedTriggerZone)
  void Reflect(engine::Reflector& r) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void SetLayerMask(uint32_t mask) noexcept { m_layerMask = mask; }

 private:
  MaskedZoneMessage m_message;
  uint32_t m_layerMask = 0;
};

class CameraFollowZone final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(CameraFollowZone)
  void Reflect(engine::Reflector& r) override;

  void OnZoneEntered(const PlayEndZoneMessage& message);
  void OnResultPhase(const ResultPhaseMessage& message);
  void UpdateFollow();
  engine::Transform* Tracked() const noexcept { return m_tracked.Get(); }

  engine::Ref<engine::PositionConstraint> m_followConstraint;
  engine::Ref<engine::VirtualCamera> m_camera;
  engine::Ref<engine::Collider> m_bounds;

 protected:
  void Start() override;
  void Update() override { UpdateFollow(); }
  void OnDestroy() override;

 private:
  engine::Ref<engine::Transform> m_tracked;
  MessageListener m_resultListener;
  MessageListener m_endListener;
};

class ToggleableSceneObject final : public SceneComponentProvider<ToggleableSceneObject> {
 public:
  ENGINE_TYPE_NAME(ToggleableSceneObject)
  void Reflect(engine::Reflector& r) override;
  engine::Task<> SetActiveAsync(bool shown);
  bool IsActive() const;

  engine::Ref<engine::Component> m_target;

 protected:
  void Start() override { OfferToRequests(); }
};

}  // namespace game
