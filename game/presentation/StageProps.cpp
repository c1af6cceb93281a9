/*
 * Runs the next-object display, an animated prop and an animator state that fires random triggers.
 * The display and the prop offer themselves to requests at start and register as handlers for
 * theirs; the display answers a kind by returning the old object to its pool, awaiting a new one
 * and freezing it on the stand. A playfield reset makes both forget their object without returning
 * it. The animator state works alone, firing at most once per pass through its loop.
 */
#include "game/presentation/StageProps.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "game/framework/MessageChannel.h"
#include "game/framework/RequestChannel.h"
#include "game/gameplay/GameplaySignals.h"
#include "game/gameplay/ThrowableObject.h"
#include "game/presentation/AnimatorTriggerHelper.h"

namespace game {

// [SECTION] NextObjectDisplay

NextObjectDisplay::NextObjectDisplay() = default;
NextObjectDisplay::~NextObjectDisplay() = default;

void NextObjectDisplay::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_animator", m_animator);
  r.Field("m_turntable", m_turntable);
  r.Field("m_stand", m_stand);
  r.Field("m_turnSpeed", m_turnSpeed);
}

ThrowableObject* NextObjectDisplay::ShownObject() const noexcept { return m_shownObject.Get(); }

void NextObjectDisplay::Start() {
  OfferToRequests();
  m_resetListener = MessageChannel<PlayfieldResetMessage>::Subscribe<NextObjectDisplay>(
      this, [](PlayfieldResetMessage*, NextObjectDisplay* self) { self->m_shownObject = engine::Ref<ThrowableObject>(); });
  m_registration = RequestChannel<SpawnState, NextObjectDisplay, SpawnState::NextKindRequest>::SetHandler(this);
  // Remembers the starting rotation, which is restored after each spawn and each show or hide, so
  // the turntable begins from the same angle.
  if (m_turntable) m_turntableRotation = m_turntable->Rotation();
}

void NextObjectDisplay::OnDestroy() {
  // The listener and the registration both refer to this object, so they are given up before the
  // base class finishes the teardown.
  m_resetListener.Dispose();
  m_registration.Dispose();
  SceneComponentProvider::OnDestroy();
}

void NextObjectDisplay::Update() {
  // Unscaled time keeps the turntable moving at its normal speed when the game's time scale is
  // lowered or zero.
  if (m_turntable) m_turntable->Rotate(engine::Vector3::Up(), engine::Time::UnscaledDeltaTime() * m_turnSpeed, engine::Space::Self);
}

engine::Task<> NextObjectDisplay::HandleRequestAsync(SpawnState::NextKindRequest& request) {
  // Copied out before the wait, so the request is not read again after the coroutine resumes.
  const int32_t kind = request.Value();
  // A negative kind changes nothing: the object on show stays.
  if (kind < 0) co_return;
  if (ThrowableObject* shown = m_shownObject.Get()) {
    shown->ReturnToPool();
    // Cleared before the wait, so nothing that runs meanwhile can reach the returned object
    // through this display.
    m_shownObject = engine::Ref<ThrowableObject>();
  }
  engine::Transform* stand = m_stand.Get();
  const SpawnResult result =
      co_await m_request.SendAsync(kind, stand, stand ? stand->Position() : engine::Vector3::Zero(), true, this);
  m_shownObject = engine::Ref<ThrowableObject>(result.first);
  // The spawn may give no object; then the setup is skipped and the display stays empty, though
  // the turntable is still reset.
  if (ThrowableObject* object = m_shownObject.Get()) {
    // The shown object is for looking at: it is not live, cannot collide and is kinematic, so
    // physics does not move it.
    object->SetLive(false);
    object->SetColliderEnabled(false);
    object->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
    if (stand) object->GetTransform()->SetLocalRotation(stand->Rotation());
    object->SetKinematic(true);
  }
  if (m_turntable) m_turntable->SetRotation(m_turntableRotation);
}

engine::Task<> NextObjectDisplay::SetShownAsync(bool shown) {
  if (m_animator) AnimatorTriggerHelper::SetTrigger(*m_animator, shown);
  if (m_turntable) m_turntable->SetRotation(m_turntableRotation);
  // The trigger is merely set here; the returned task is already complete and does not wait for
  // the animation.
  return engine::Task<>::CompletedTask();
}

// [SECTION] AnimatedStageProp

AnimatedStageProp::AnimatedStageProp() = default;
AnimatedStageProp::~AnimatedStageProp() = default;

void AnimatedStageProp::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_animator", m_animator);
  r.Field("m_secondAnimator", m_secondAnimator);
}

void AnimatedStageProp::Start() {
  OfferToRequests();
  m_resetListener = MessageChannel<PlayfieldResetMessage>::Subscribe<AnimatedStageProp>(
      this, [](PlayfieldResetMessage*, AnimatedStageProp* self) { self->m_heldObject = engine::Ref<ThrowableObject>(); });
  m_registration = RequestChannel<SpawnState, AnimatedStageProp, Request>::SetHandler(this);
}

void AnimatedStageProp::OnDestroy() {
  m_resetListener.Dispose();
  m_registration.Dispose();
  SceneComponentProvider::OnDestroy();
}

engine::Task<> AnimatedStageProp::SetShownAsync(bool shown) {
  if (m_animator) AnimatorTriggerHelper::SetTrigger(*m_animator, shown);
  return engine::Task<>::CompletedTask();
}

void AnimatedStageProp::SetTrigger(std::string_view name) {
  if (m_secondAnimator) m_secondAnimator->SetTrigger(name);
}

// Accepts the request and completes at once without doing anything.
engine::Task<> AnimatedStageProp::HandleRequestAsync(Request&) { return engine::Task<>::CompletedTask(); }

// [SECTION] RandomTriggerState

void WeightedTrigger::Reflect(engine::Reflector& r) {
  r.Field("m_name", m_name);
  r.Field("m_weight", m_weight);
}

void RandomTriggerState::Reflect(engine::Reflector& r) {
  r.Field("m_threshold", m_threshold);
  r.Field("m_triggers", m_triggers);
}

// Rearms on entry, so a state entered again can fire even if its first update is already past the
// threshold.
void RandomTriggerState::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) { m_fired = false; }

void RandomTriggerState::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int) {
  // The whole part of normalizedTime counts finished loops; 2.75 gives 0.75, the position within
  // the third pass.
  const float f = std::fmod(stateInfo.normalizedTime, 1.0f);
  if (f < m_threshold) {
    // An update below the threshold rearms the trigger for the current pass.
    m_fired = false;
    return;
  }
  if (m_fired) return;
  m_fired = true;
  const WeightedTrigger* best = nullptr;
  for (WeightedTrigger& trigger : m_triggers) {
    trigger.m_roll = engine::Random::Range(0, trigger.m_weight + 1);
    // The highest roll wins, so a larger weight, which widens the range, wins more often. The
    // strict comparison keeps the earlier entry on a tie: rolls of 2, 5 and 5 choose the second.
    if (!best || trigger.m_roll > best->m_roll) best = &trigger;
  }
  // An empty trigger list leaves nothing to fire, yet the pass still counts as used.
  if (best) animator.SetTrigger(best->m_name);
}

}  // namespace game
