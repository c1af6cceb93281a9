#pragma once
// KindSettings: the spawner's settings of one kind: its container's local scale and the mass its
// objects take when they touch the ground.

#include "engine/core/Reflector.h"
#include "engine/core/Vector3.h"

namespace game {

struct KindSettings {
  engine::Vector3 m_containerScale = engine::Vector3(1.0f, 1.0f, 1.0f);
  float m_groundMass = 1.0f;

  void Reflect(engine::Reflector& r) {
    r.Field("m_containerScale", m_containerScale);
    r.Field("m_groundMass", m_groundMass);
  }
};

}  // namespace game
