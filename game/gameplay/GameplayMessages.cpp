// The publish operations of the gameplay messages.

#include "engine/core/GameObject.h"
#include "engine/core/StaticState.h"
#include "engine/task/Waits.h"
#include "game/framework/MessageChannel.h"
#include "game/gameplay/ContactEffectMessage.h"
#include "game/gameplay/MergeEventMessage.h"
#include "game/gameplay/ObjectPokeMessage.h"
#include "game/gameplay/StageEventMessage.h"
#include "game/gameplay/ThrowableObject.h"
#include "game/gameplay/ThrowableSpawnRequest.h"
#include "game/gameplay/ThrowableSpawnedMessage.h"

namespace game {

// [SECTION] ContactEffectMessage

void ContactEffectMessage::Publish(int32_t kind, const engine::Vector3& position, const engine::Vector3& scale,
                                   engine::Transform* parent) {
  // The engine's zero-vector test.
  constexpr float ZeroSqrMagnitude = 9.9999994e-11f;
  // A scale of (0, 0, 0) would make the effect invisible, so a near-zero one is replaced by full
  // size.
  m_scale = scale.SqrMagnitude() < ZeroSqrMagnitude ? engine::Vector3::One() : scale;
  m_parent = engine::Ref<engine::Transform>(parent);
  m_position = position;
  m_kind = kind;
  // Subscribers receive this very instance, so all fields are filled first, and the next Publish
  // on it overwrites them.
  MessageChannel<ContactEffectMessage>::Publish(this);
}

engine::Task<> ContactEffectMessage::WaitForHandlerAsync(engine::CancellationToken token) {
  // With a subscriber already present the task completes at once, without waiting for a frame.
  if (MessageChannel<ContactEffectMessage>::SubscriberCount() > 0) co_return;
  co_await engine::WaitUntil([] { return MessageChannel<ContactEffectMessage>::SubscriberCount() > 0; },
                             engine::PlayerLoopTiming::Update, token);
}

// [SECTION] MergeEventMessage, ObjectPokeMessage

void MergeEventMessage::Publish(int32_t kind, const engine::Vector3& position, int32_t instanceId) {
  m_kind = kind;
  m_position = position;
  m_instanceId = instanceId;
  MessageChannel<IMergeEvent>::Publish(this);
}

void ObjectPokeMessage::Publish(int32_t instanceId) {
  // The message lives on the stack, so its address is valid only until this call returns; a
  // handler that needs the id later must copy it.
  ObjectPokeMessage message(instanceId);
  MessageChannel<IObjectPoke>::Publish(&message);
}

// [SECTION] StageEventMessage

StageEventMessage& StageEventMessage::Instance() {
  // The instance is created on first use, and the second static makes the reset register only once
  // however often this is called.
  static StageEventMessage instance;
  // Each play (and test world) starts with no code set.
  static const bool reset = (engine::RegisterStaticReset([] {
                               instance.SetRaw(0);
                               // The last code is cleared with the value, so a code that ended one
                               // play is not taken for a repeat in the next.
                               instance.m_lastCode = 0;
                             }),
                             true);
  (void)reset;
  return instance;
}

// Sends the code without comparing it with m_lastCode, so publishing the same code twice notifies
// twice, unlike OnValueChanged.
void StageEventMessage::Publish(StageEventCode code) {
  StageEventMessage& self = Instance();
  self.SetRaw(code);
  MessageChannel<IStageEvent>::Publish(static_cast<IStageEvent*>(&self));
}

void StageEventMessage::OnValueChanged(const StageEventCode& code) {
  // Repeats are dropped: the codes 11, 11, 12 publish twice.
  if (code == m_lastCode) return;
  // Stored before publishing, so a handler that causes the same code to be reported again does not
  // start a second round.
  m_lastCode = code;
  MessageChannel<IStageEvent>::Publish(static_cast<IStageEvent*>(this));
}

// Each limit belongs to the band above it: 799 gives 11, 800 gives 12 and 4700 gives 16. Negative
// values fall into 11.
StageEventCode StageEventMessage::ResultBandCode(int32_t resultValue) noexcept {
  if (resultValue < 800) return 11;
  if (resultValue < 1700) return 12;
  if (resultValue < 2700) return 13;
  if (resultValue < 3700) return 14;
  if (resultValue < 4700) return 15;
  return 16;
}

// [SECTION] Spawn request and result

ThrowableSpawnRequest::ThrowableSpawnRequest() = default;
ThrowableSpawnRequest::~ThrowableSpawnRequest() = default;

SpawnResult ThrowableSpawnRequest::Result() const noexcept { return {m_resultObject.Get(), m_resultNextKind}; }

void ThrowableSpawnRequest::SetResult(const SpawnResult& result) {
  m_resultObject = engine::Ref<ThrowableObject>(result.first);
  m_resultNextKind = result.second;
}

// Fills the request, waits for a subscriber if there is none, then publishes and returns what the
// handler stored. The request's own fields carry the data across the wait, so a second send on the
// same instance during it would overwrite the first.
engine::Task<SpawnResult> ThrowableSpawnRequest::SendAsync(int32_t kind, engine::Transform* parent,
                                                           engine::Vector3 position, bool attachScale,
                                                           engine::Component* owner) {
  m_kind = kind;
  m_parent = engine::Ref<engine::Transform>(parent);
  m_position = position;
  m_attachScale = attachScale;
  if (MessageChannel<IThrowableSpawnRequest>::SubscriberCount() <= 0) {
    // Destroying the owner cancels the wait; without an owner a default token is used.
    const engine::CancellationToken token =
        owner ? owner->GetCancellationTokenOnDestroy() : engine::CancellationToken();
    co_await engine::WaitUntil([] { return MessageChannel<IThrowableSpawnRequest>::SubscriberCount() > 0; },
                               engine::PlayerLoopTiming::Update, token);
  }
  MessageChannel<IThrowableSpawnRequest>::Publish(this);
  // The result is read as soon as Publish returns, so a handler has to call SetResult within its
  // call. Otherwise the values already in the request are returned.
  co_return Result();
}

ThrowableSpawnedMessage::ThrowableSpawnedMessage() = default;
ThrowableSpawnedMessage::~ThrowableSpawnedMessage() = default;

ThrowableObject* ThrowableSpawnedMessage::Object() const noexcept { return m_object.Get(); }
void ThrowableSpawnedMessage::SetObject(ThrowableObject* object) noexcept {
  m_object = engine::Ref<ThrowableObject>(object);
}

// The pair has the shape of a SpawnResult: the object first, then the next kind. Both are stored
// before subscribers are called.
void ThrowableSpawnedMessage::Publish(const std::pair<ThrowableObject*, int32_t>& result) {
  SetObject(result.first);
  m_nextKind = result.second;
  MessageChannel<ThrowableSpawnedMessage>::Publish(this);
}

}  // namespace game
