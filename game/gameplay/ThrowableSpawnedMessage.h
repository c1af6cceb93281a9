#pragma once
// ThrowableSpawnedMessage: the spawner's answer after every spawn request it handles (the object
// handed out and the next kind). The spawner owns one instance and refills it.

#include <cstdint>
#include <utility>

#include "engine/core/Ref.h"

namespace game {

class ThrowableObject;

class ThrowableSpawnedMessage {
 public:
  ThrowableSpawnedMessage();
  ~ThrowableSpawnedMessage();
  ThrowableSpawnedMessage(const ThrowableSpawnedMessage&) = delete;
  ThrowableSpawnedMessage& operator=(const ThrowableSpawnedMessage&) = delete;

  ThrowableObject* Object() const noexcept;
  void SetObject(ThrowableObject* object) noexcept;
  int32_t NextKind() const noexcept { return m_nextKind; }
  void SetNextKind(int32_t kind) noexcept { m_nextKind = kind; }

  // Fills both fields and publishes on its own channel.
  void Publish(const std::pair<ThrowableObject*, int32_t>& result);

 private:
  engine::Ref<ThrowableObject> m_object;
  int32_t m_nextKind = 0;
};

}  // namespace game
