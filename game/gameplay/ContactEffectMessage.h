#pragma once
// ContactEffectMessage: asks the pooled contact effects for one effect (merge, water or poke) at a
// position. Each publisher owns one instance and refills it for every publish.

#include <cstdint>

#include "engine/core/CancellationToken.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/task/Task.h"

namespace game {

enum class ContactEffectKind : int32_t { Merge = 0, Water = 1, Poke = 2 };

class ContactEffectMessage {
 public:
  ContactEffectMessage() = default;

  engine::Transform* Parent() const noexcept { return m_parent.Get(); }
  const engine::Vector3& Position() const noexcept { return m_position; }
  const engine::Vector3& Scale() const noexcept { return m_scale; }
  int32_t Kind() const noexcept { return m_kind; }

  // Fills the message (a scale whose squared length is below 9.9999994e-11 becomes (1, 1, 1)) and
  // publishes it on its own channel.
  void Publish(int32_t kind, const engine::Vector3& position, const engine::Vector3& scale, engine::Transform* parent);
  // Completes once the channel has a subscriber, tested once per frame at Update timing.
  static engine::Task<> WaitForHandlerAsync(engine::CancellationToken token = {});

 private:
  engine::Ref<engine::Transform> m_parent;  // none: the effect's own container
  engine::Vector3 m_position;
  engine::Vector3 m_scale;
  int32_t m_kind = 0;
};

}  // namespace game
