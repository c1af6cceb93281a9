/*
 * Carries a pooled object through set-up, reuse, holding, pop-in, contacts, merging and return.
 * The live flag gates contacts: a merge needs it on both objects and clears it on both at once, so
 * one contact gives one merge. Each merged object shrinks and returns itself to the pool, and the
 * one whose handler ran first then passes the spawner a MergeRecord. Init must come first, as the
 * other methods use the references it stores, and ResetForReuse before each use, as it marks the
 * object in use.
 */
#include "game/gameplay/ThrowableObject.h"

#include <exception>

#include "engine/anim/Animator.h"
#include "engine/anim/Constraint.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/FloatingBody.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WaterSurface.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/rx/ObjectStreams.h"
#include "game/framework/MessageChannel.h"
#include "game/gameplay/GameplayCues.h"
#include "game/gameplay/GameplaySignals.h"
#include "game/gameplay/MergeRecord.h"
#include "game/gameplay/ObjectPokeMessage.h"
#include "game/gameplay/ThrowableSpawner.h"
#include "game/masterdata/MasterDataStore.h"

namespace game {

using engine::Vector3;

// Looked up once for the class, because SetColors needs it for each material at each pop-in step.
int ThrowableObject::s_colorPropertyId = engine::Shader::PropertyToID(ThrowableObject::ColorPropertyName);

ThrowableObject::ThrowableObject() = default;
ThrowableObject::~ThrowableObject() = default;

void ThrowableObject::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_groundTag", m_groundTag);
  r.Field("m_body", m_body);
  r.Field("m_collider", m_collider);
  r.Field("m_parentConstraint", m_parentConstraint);
  r.Field("m_scaleConstraint", m_scaleConstraint);
  r.Field("m_renderer", m_renderer);
}

// [SECTION] Set-up and pooling

void ThrowableObject::Init(ThrowableSpawner* spawner, int32_t kind, float groundMass) {
  m_spawner = engine::Ref<ThrowableSpawner>(spawner);
  m_kind = kind;
  m_transform = engine::Ref<engine::Transform>(GetTransform());
  m_materials = m_renderer->GetMaterials();
  // Taken before any holder changes the layer; AttachTo puts it back when the object is let go.
  m_defaultLayer = m_renderer->GetGameObject()->Layer();
  // The full size that reuse, shrink and pop-in all start from, so it must be read before any of
  // them changes the scale.
  m_baseScale = m_transform->LocalScale();
  // Made once here and kept through later reuses; merge records name objects by it.
  m_id = engine::Guid::NewGuid();
  m_animator = engine::Ref<engine::Animator>(GetGameObject()->GetComponent<engine::Animator>());
  m_floatBehaviour = engine::Ref<engine::FloatingBody>(GetGameObject()->GetComponent<engine::FloatingBody>());
  m_contactEffect = ContactEffectMessage();
  m_groundMass = groundMass;
  m_savedColors.clear();
  m_savedColors.reserve(m_materials.size());
  // Saved in material order, since SetColors pairs the two lists by index.
  for (const auto& material : m_materials) m_savedColors.push_back(material->GetColor(s_colorPropertyId));

  // These two listeners are disposed in OnDestroy, while the collision and trigger subscriptions
  // below are tied to the game object.
  m_resetListener = MessageChannel<PlayfieldResetMessage>::Subscribe<ThrowableObject>(
      this, [](PlayfieldResetMessage*, ThrowableObject* self) { self->OnPlayfieldReset(); });
  m_pokeListener = MessageChannel<IObjectPoke>::Subscribe<ThrowableObject>(
      this, [](IObjectPoke* poke, ThrowableObject* self) { self->OnPoke(*poke); });
  engine::GameObject* go = GetGameObject();
  engine::rx::AddTo(engine::rx::OnCollisionEnterAsObservable(go).Subscribe(
                        [this](const engine::Collision* const& c) { OnCollision(*c); }),
                    go);
  engine::rx::AddTo(engine::rx::OnTriggerStayAsObservable(go).Subscribe(
                        [this](engine::Collider* const& other) { OnWaterTrigger(*other); }),
                    go);
  m_initialized = true;
}

// Undoes what the last use can leave behind: a shrunken scale, the ground mass, flash colours, a
// kinematic body and floating. The collider and the live flag stay off until a later step turns
// them on.
void ThrowableObject::ResetForReuse() {
  m_inUse = true;
  m_awaitingFirstContact = false;
  m_colliderEnabled = false;
  m_live = false;
  m_collider->SetEnabled(false);
  m_transform->SetLocalScale(m_baseScale);
  m_body->SetMass(1.0f);
  SetColors(1.0f);
  m_body->SetUseGravity(true);
  m_body->SetKinematic(false);
  // An object that once floated would otherwise be held on the water whenever it passes over it.
  if (m_floatBehaviour) m_floatBehaviour->SetEnabled(false);
}

// Follows the holder through constraints and not by parenting, so the object keeps its parent,
// which OnCollisionAsync compares to decide on a merge. A null holder just detaches it and
// restores its layer.
void ThrowableObject::AttachTo(engine::Transform* holder, bool withScale) {
  m_transform->SetLocalScale(m_baseScale);
  // Each call adds at most one source per constraint, so removing index 0 clears the previous
  // holder.
  if (m_scaleConstraint->SourceCount() > 0) m_scaleConstraint->RemoveSource(0);
  if (m_parentConstraint->SourceCount() > 0) m_parentConstraint->RemoveSource(0);
  if (holder) {
    m_renderer->GetGameObject()->SetLayer(holder->GetGameObject()->Layer());
    engine::ConstraintSource source;
    source.sourceTransform = engine::Ref<engine::Transform>(holder);
    source.weight = 1.0f;
    m_parentConstraint->SetConstraintActive(true);
    m_parentConstraint->AddSource(source);
    if (withScale) {
      m_scaleConstraint->SetConstraintActive(true);
      m_scaleConstraint->AddSource(source);
    }
  } else {
    m_renderer->GetGameObject()->SetLayer(m_defaultLayer);
  }
}

void ThrowableObject::SetKinematic(bool value) {
  m_body->SetUseGravity(!value);
  m_body->SetKinematic(value);
}

void ThrowableObject::SetColliderEnabled(bool value) {
  m_colliderEnabled = value;
  m_collider->SetEnabled(value);
}

void ThrowableObject::CancelMotions() {
  if (m_shrinkMotion.IsActive()) m_shrinkMotion.Cancel();
  if (m_popInMotion.IsActive()) m_popInMotion.Cancel();
}

void ThrowableObject::ReturnToPool() {
  // Only an object in use goes back: no path puts one object in its pool twice.
  if (!m_inUse) return;
  // Comes before the flags are cleared: should a cancelled pop-in resume at once, it still finds
  // the object in use and sets it live, and the lines below undo that.
  CancelMotions();
  if (m_animator) m_animator->Rebind();
  m_inUse = false;
  m_awaitingFirstContact = false;
  m_colliderEnabled = false;
  m_live = false;
  m_collider->SetEnabled(false);
  // Handed over last, when the object is already out of use and can be rented again.
  if (m_spawner) m_spawner->Return(this);
}

void ThrowableObject::OnPlayfieldReset() {
  if (m_inUse) ReturnToPool();
}

void ThrowableObject::OnDestroy() {
  m_resetListener.Dispose();
  m_pokeListener.Dispose();
  CancelMotions();
  // The object destroys the materials it took in Init; each is checked because it may already be
  // gone.
  for (auto& material : m_materials) {
    if (material) engine::Object::Destroy(material.Get());
  }
  m_materials.clear();
  m_spawner = engine::Ref<ThrowableSpawner>();
  m_animator = engine::Ref<engine::Animator>();
  m_floatBehaviour = engine::Ref<engine::FloatingBody>();
  m_transform = engine::Ref<engine::Transform>();
  m_contactEffect = ContactEffectMessage();
}

void ThrowableObject::SetColors(float k) {
  // k = 1 is the saved colour; below it the colour runs from three times over-bright.
  constexpr float Flash = 3.0f;
  // A saved channel of 0.5 gives 3 at k = 0, 1.75 at k = 0.5 and 0.5 at k = 1. Alpha runs the same
  // way.
  for (size_t i = 0; i < m_materials.size() && i < m_savedColors.size(); ++i) {
    const engine::Color& saved = m_savedColors[i];
    const engine::Color c(Flash + (saved.r - Flash) * k, Flash + (saved.g - Flash) * k, Flash + (saved.b - Flash) * k,
                          Flash + (saved.a - Flash) * k);
    m_materials[i]->SetColor(s_colorPropertyId, k >= 1.0f ? saved : c);
  }
}

// [SECTION] Merge motions

engine::Task<> ThrowableObject::ShrinkAsync() {
  // Starts from full size even when a pop-in was cut short. A base scale of 2 with a factor of 0.5
  // ends at 1.
  m_transform->SetLocalScale(m_baseScale);
  if (m_shrinkMotion.IsActive()) m_shrinkMotion.Cancel();
  const float factor = m_spawner ? m_spawner->ShrinkScale() : 0.5f;
  const float duration = m_spawner ? m_spawner->ShrinkDuration() : 0.5f;
  m_shrinkMotion = engine::Tween::Create(m_baseScale, m_baseScale * factor, duration)
                       .WithEase(engine::Ease::Linear)
                       .BindToLocalScale(m_transform.Get());
  co_await m_shrinkMotion.ToTask();
  ReturnToPool();
}

// Called on the partner by the object whose handler ran first. The live flag goes off at once, so
// the partner's own handler for the same contact leaves at its first check. Nothing waits for this
// shrink; the partner returns itself to the pool when it ends.
void ThrowableObject::StopForMerge() {
  m_colliderEnabled = false;
  m_live = false;
  m_collider->SetEnabled(false);
  m_body->SetKinematic(true);
  m_body->SetUseGravity(false);
  ShrinkAsync().Forget();
}

// Grows a new object from its start scale while the colours fade from the flash. It is kinematic
// and not live until the end, so it neither falls nor merges meanwhile. Unlike ShrinkAsync it has
// no fallback values and needs the spawner.
engine::Task<> ThrowableObject::PopInAsync() {
  const float startScale = m_spawner->PopInStartScale();
  m_transform->SetLocalScale(m_baseScale * startScale);
  if (m_popInMotion.IsActive()) m_popInMotion.Cancel();
  m_live = false;
  if (m_spawner->FaceCamera()) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) throw engine::NullReferenceException("PopInAsync: there is no main camera");
    m_transform->SetRotation(
        engine::Quaternion::LookRotation(camera->GetTransform()->Position() - m_transform->Position(), Vector3::Up()));
  } else {
    // A range of 30 draws each of the three angles between -30 and 30 degrees.
    const float r = m_spawner->RandomRotationRange();
    const float x = engine::Random::Range(-r, r);
    const float y = engine::Random::Range(-r, r);
    const float z = engine::Random::Range(-r, r);
    m_transform->SetEulerAngles(Vector3(x, y, z));
  }
  PlayHitReaction();
  SetKinematic(true);
  // AddTo ties the tween to the game object, because each step writes to this object's transform
  // and materials.
  m_popInMotion = engine::Tween::Create(0.0f, 1.0f, m_spawner->PopInDuration())
                      .WithEase(engine::Ease::Linear)
                      .Bind([this](const float& t) { PopInStep(t); })
                      .AddTo(GetGameObject());
  bool settle = true;
  try {
    co_await m_popInMotion.ToTask();
  } catch (const engine::OperationCanceledException&) {
    // A cancelled pop-in still settles the object, unless it has gone back to its pool meanwhile.
    settle = m_inUse && !IsDestroyed();
  } catch (const std::exception& e) {
    engine::Log::Exception(e);
    co_return;
  }
  if (!settle) co_return;
  // From here the object falls and takes part in contacts.
  SetKinematic(false);
  m_live = true;
}

// One eased value drives both size and colour. With a base x of 2, a start scale of 0.5 and k =
// 0.5, a is 1 and the size 1.5. The x scale is used for all three axes, so the base scale has to
// be uniform.
void ThrowableObject::PopInStep(float t) {
  // The clamp cuts off a curve that overshoots, so the object does not grow past its base size.
  const float k = engine::Mathf::Clamp01(m_spawner->PopInCurve().Evaluate(t));
  const float x = m_baseScale.x;
  const float a = x * m_spawner->PopInStartScale();
  const float s = a + (x - a) * k;
  m_transform->SetLocalScale(Vector3(s, s, s));
  SetColors(k);
}

void ThrowableObject::PlayHitReaction() {
  if (!m_animator) return;
  // Triggered from idle alone, so contacts in quick succession do not queue further reactions
  // behind a running one.
  if (m_animator->GetCurrentAnimatorStateInfo(0).IsName(IdleStateName)) m_animator->SetTrigger(HitTriggerName);
}

// [SECTION] Contacts

void ThrowableObject::OnCollision(const engine::Collision& collision) {
  if (!m_live) return;
  engine::GameObject* other = collision.GetGameObject();
  if (!other) return;
  // Read at the contact, because the merge makes the body kinematic and its record is built only
  // after the shrink.
  const Vector3 velocity = m_body->Velocity();
  OnCollisionAsync(engine::Ref<engine::GameObject>(other), velocity).Forget();
}

// Sorts a contact into ground, an object under another parent, or a merge partner. The first two
// end at once; a merge goes on past an await, which is why the other object comes as a Ref and the
// velocity as a copy.
engine::Task<> ThrowableObject::OnCollisionAsync(engine::Ref<engine::GameObject> other, engine::Vector3 velocity) {
  if (!m_live) co_return;
  engine::Transform* otherTransform = other->GetTransform();
  PlayHitReaction();
  if (other->CompareTag(m_groundTag)) {
    m_body->SetMass(m_groundMass);
    if (m_awaitingFirstContact) {
      // Cleared before publishing, and shared with the branch below, so a throw reports its first
      // contact once, as ground or as kind contact.
      m_awaitingFirstContact = false;
      MessageChannel<GroundContactMessage>::PublishSignal();
    }
    co_return;
  }
  // Kinds are not compared: a shared parent is what makes two objects mergeable, so objects of
  // different kinds must not share one.
  if (m_transform->Parent() != otherTransform->Parent()) {
    if (m_awaitingFirstContact) {
      m_awaitingFirstContact = false;
      MessageChannel<KindContactMessage>::PublishSignal();
    }
    co_return;
  }
  engine::Ref<ThrowableObject> partner(other->GetComponent<ThrowableObject>());
  // A partner that is already merging or still popping in is not live and is left alone.
  if (!partner || !partner->m_live) co_return;

  // Both objects leave play before the await below, so a third one touching either of them
  // meanwhile cannot start a second merge.
  m_live = false;
  SetColliderEnabled(false);
  m_body->SetKinematic(true);
  m_body->SetUseGravity(false);
  partner->StopForMerge();
  co_await ShrinkAsync();

  if (!m_spawner) co_return;
  // A pair the spawner already has a merge for is not added again.
  if (m_spawner->IndexOfMerge(m_id, partner->m_id) >= 0) co_return;
  const int32_t newKind = m_kind + 1;
  // With 11 rows, a new kind of 11 is still recorded and 12 is not.
  if (MasterDataStore::ObjectTable().Count() < newKind) co_return;
  const Vector3 a = m_transform->Position();
  const Vector3 b = partner->m_transform->Position();
  const Vector3 midpoint((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f);
  m_spawner->AddMerge(MergeRecord(m_id, partner->m_id, newKind, midpoint, velocity));
}

void ThrowableObject::OnWaterTrigger(engine::Collider& other) {
  engine::GameObject* otherObject = other.GetGameObject();
  if (engine::LayerMask::LayerToName(otherObject->Layer()) != engine::LayerMask::LayerToName(engine::LayerMask::Water))
    return;
  auto* water = otherObject->GetComponent<engine::WaterSurface>();
  if (!water) throw engine::NullReferenceException("OnWaterTrigger: the water collider has no WaterSurface");
  const Vector3 position = m_transform->Position();
  Vector3 normal;
  const float height = water->SampleHeight(position, 1.0f, true, normal);
  // Touching the trigger is not enough: at or above the sampled surface nothing happens, and the
  // next trigger-stay call checks again.
  if (position.y >= height) return;
  m_contactEffect.Publish(static_cast<int32_t>(ContactEffectKind::Water),
                          Vector3(position.x, otherObject->GetTransform()->Position().y, position.z),
                          m_transform->LossyScale(), nullptr);
  GameplayCues::Play(GameplayCue::WaterSplash);
  if (m_floatBehaviour) m_floatBehaviour->SetEnabled(true);
  // Kinematic, so that gravity no longer pulls against the floating behaviour enabled above.
  m_body->SetKinematic(true);
  // A disabled collider raises no more trigger events, which keeps the splash from repeating.
  if (auto* first = GetGameObject()->GetComponentInChildren<engine::Collider>()) first->SetEnabled(false);
  // Applies to the whole physics simulation and not just to this object.
  engine::Physics::SetSimulationMode(engine::SimulationMode::FixedUpdate);
}

void ThrowableObject::OnPoke(const IObjectPoke& poke) {
  // Every initialized object hears each poke, so all but the one with the matching instance id
  // leave here.
  if (IsDestroyed() || !GetGameObject() || poke.InstanceId() != GetGameObject()->GetInstanceID()) return;
  if (m_animator) m_animator->SetTrigger(PokeTriggerName);
  m_contactEffect.Publish(static_cast<int32_t>(ContactEffectKind::Poke), m_transform->Position(), Vector3::Zero(),
                          nullptr);
  GameplayCues::Play(GameplayCue::Poke);
}

}  // namespace game
