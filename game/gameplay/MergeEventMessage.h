#pragma once
// MergeEventMessage: one merge carried out by the spawner, published on IMergeEvent. The spawner
// owns one instance and refills it.

#include <cstdint>

#include "engine/core/Vector3.h"

namespace game {

class IMergeEvent {
 public:
  virtual ~IMergeEvent() = default;
  // The kind the merge produced (the merged kind plus one; past the top kind no object is made).
  virtual int32_t Kind() const = 0;
  // The midpoint of the two merged objects.
  virtual const engine::Vector3& Position() const = 0;
  // The engine instance id of the new object's game object; 0 when none was made.
  virtual int32_t InstanceId() const = 0;
};

class MergeEventMessage final : public IMergeEvent {
 public:
  int32_t Kind() const override { return m_kind; }
  const engine::Vector3& Position() const override { return m_position; }
  int32_t InstanceId() const override { return m_instanceId; }
  void SetKind(int32_t kind) noexcept { m_kind = kind; }
  void SetPosition(const engine::Vector3& position) noexcept { m_position = position; }
  void SetInstanceId(int32_t id) noexcept { m_instanceId = id; }

  // Fills the three fields and publishes on IMergeEvent.
  void Publish(int32_t kind, const engine::Vector3& position, int32_t instanceId);

 private:
  int32_t m_kind = 0;
  engine::Vector3 m_position;
  int32_t m_instanceId = 0;
};

}  // namespace game
