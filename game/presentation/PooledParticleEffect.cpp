/*
 * Plays short particle effects on request and recycles them through one pool per entry. Start
 * builds the pools and then subscribes; each message goes through OnMessage to Play, which rents
 * an effect and sets a timer that returns it. The timer belongs to the component, which also owns
 * the pools.
 */
#include "game/presentation/PooledParticleEffect.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflector.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Sources.h"
#include "game/framework/MessageChannel.h"
#include "game/gameplay/ContactEffectMessage.h"

namespace game {

ParticlePool::ParticlePool(engine::Transform* container, engine::ParticleSystem* prefab)
    : m_container(container), m_prefab(prefab) {}

engine::ParticleSystem* ParticlePool::CreateInstance() {
  // A missing prefab shows up only when the pool needs an instance, not when it is constructed.
  if (!m_prefab) throw engine::InvalidOperationException("ParticlePool: the entry has no effect prefab");
  return engine::Instantiate(m_prefab.Get());
}

void ParticlePool::OnBeforeReturn(engine::ParticleSystem* effect) {
  ComponentPool::OnBeforeReturn(effect);
  // Moves the effect off the message's parent, so an idle effect does not depend on that object's
  // life.
  effect->GetTransform()->SetParent(m_container.Get(), true);
}

void ContactEffectEntry::Reflect(engine::Reflector& r) {
  r.Field("m_container", m_container);
  r.Field("m_prefab", m_prefab);
  r.Field("m_preloadCount", m_preloadCount);
}

void PooledParticleEffect::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_entries", m_entries);
}

int PooledParticleEffect::IdleCount(int kind) const {
  const ContactEffectEntry& e = m_entries.at(static_cast<size_t>(kind));
  return e.m_pool ? e.m_pool->Count() : 0;
}

void PooledParticleEffect::Start() {
  const engine::CancellationToken token = GetCancellationTokenOnDestroy();
  for (ContactEffectEntry& e : m_entries) {
    engine::ParticleSystem* prefab = e.m_prefab ? e.m_prefab->GetComponent<engine::ParticleSystem>() : nullptr;
    e.m_pool = std::make_shared<ParticlePool>(e.m_container.Get(), prefab);
    // Start does not wait for the preload, and the token ties it to this component's lifetime.
    e.m_pool->PreloadAsync(e.m_preloadCount, 1, token).Forget();
  }
  // Subscribed last, so every entry has its pool before a message can arrive.
  m_listener = MessageChannel<ContactEffectMessage>::Subscribe<PooledParticleEffect>(this, &OnMessage);
}

void PooledParticleEffect::OnDestroy() { m_listener.Dispose(); }

void PooledParticleEffect::OnMessage(ContactEffectMessage* message, PooledParticleEffect* self) {
  if (message) self->Play(*message);
}

void PooledParticleEffect::Play(const ContactEffectMessage& message) {
  // A negative kind becomes a huge index in the cast, so at() throws for it as well.
  ContactEffectEntry& entry = m_entries.at(static_cast<size_t>(message.Kind()));
  if (!entry.m_pool) return;  // not started yet
  engine::Transform* parent = message.Parent() ? message.Parent() : entry.m_container.Get();
  engine::ParticleSystem* effect = entry.m_pool->Rent();
  engine::Transform* t = effect->GetTransform();
  t->SetPosition(message.Position());
  t->SetLocalScale(message.Scale());
  t->SetParent(parent, true);
  // The upper bound of the start lifetime is used: a range of 0.5 to 2 returns the effect after 2
  // seconds.
  const float lifetime = effect->Main().startLifetime.max;
  ParticlePool* pool = entry.m_pool.get();
  engine::Ref<engine::ParticleSystem> ref(effect);
  // The callback holds a raw pool pointer, so the entry must keep its pool while timers run. The
  // Ref is tested because the effect may be destroyed before the timer fires, for instance along
  // with its parent.
  engine::rx::AddTo(engine::rx::Timer(lifetime).Subscribe([pool, ref](const long&) {
                      if (ref) pool->Return(ref.Get());
                    }),
                    this);
}

}  // namespace game
