#pragma once
// PooledParticleEffect: shows the short effects of gameplay (merge burst, water splash, poke
// sparkle). Each ContactEffectMessage picks the entry of its kind; the effect is rented from that
// entry's pool, placed at the message's position with its scale, parented to the message's parent
// (or the entry's container when it names none or that is gone) and returned to the pool after its
// start lifetime in scaled time. A kind outside the entries throws to the publisher.

#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/rx/ComponentPool.h"
#include "game/framework/MessageChannel.h"

namespace game {

class ContactEffectMessage;

// Effects of one prefab: made without a parent, parked inactive under the container on return.
class ParticlePool final : public engine::rx::ComponentPool<engine::ParticleSystem> {
 public:
  ParticlePool(engine::Transform* container, engine::ParticleSystem* prefab);

 protected:
  engine::ParticleSystem* CreateInstance() override;
  void OnBeforeReturn(engine::ParticleSystem* effect) override;

 private:
  engine::Ref<engine::Transform> m_container;
  engine::Ref<engine::ParticleSystem> m_prefab;
};

// One effect kind. The prefab is stored as its game object (prefab assets load as game objects); the
// pool instantiates the particle system on its root.
struct ContactEffectEntry {
  engine::Ref<engine::Transform> m_container;
  engine::Ref<engine::GameObject> m_prefab;
  int32_t m_preloadCount = 10;
  std::shared_ptr<ParticlePool> m_pool;  // made at start
  void Reflect(engine::Reflector& r);
};

class PooledParticleEffect final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(PooledParticleEffect)
  void Reflect(engine::Reflector& r) override;

  std::vector<ContactEffectEntry>& Entries() noexcept { return m_entries; }
  // Idle effects of an entry's pool (0 before start).
  int IdleCount(int kind) const;

  void Start() override;
  void OnDestroy() override;
  // Shows one effect for message (the subscription's handler).
  void Play(const ContactEffectMessage& message);

 private:
  static void OnMessage(ContactEffectMessage* message, PooledParticleEffect* self);

  std::vector<ContactEffectEntry> m_entries;
  MessageListener m_listener;
};

}  // namespace game
