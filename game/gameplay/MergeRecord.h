#pragma once
// MergeRecord: one finished merge waiting for the spawner: the two objects' ids (the one whose
// handler stored it first), the kind to make, where, and the first object's velocity at the contact.

#include <cstdint>

#include "engine/core/Guid.h"
#include "engine/core/Vector3.h"

namespace game {

struct MergeRecord {
  engine::Guid m_firstId;
  engine::Guid m_secondId;
  int32_t m_kind = 0;
  engine::Vector3 m_midpoint;
  engine::Vector3 m_velocity;

  MergeRecord() = default;
  MergeRecord(const engine::Guid& firstId, const engine::Guid& secondId, int32_t kind, const engine::Vector3& midpoint,
              const engine::Vector3& velocity)
      : m_firstId(firstId), m_secondId(secondId), m_kind(kind), m_midpoint(midpoint), m_velocity(velocity) {}
};

}  // namespace game
