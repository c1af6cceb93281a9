#pragma once
// ObjectItemSettings: the per-object record of the kind settings asset that the extras item list
// reads (the record of master object Id n sits at position n - 1). Its group flags are FlagTextKey
// bits, shown through FlagTextTable.

#include <cstdint>

#include "engine/core/Reflector.h"
#include "game/framework/FlagTextTable.h"

namespace game {

struct ObjectItemSettings {
  int32_t m_flags = static_cast<int32_t>(FlagTextKey::None);

  void Reflect(engine::Reflector& r) { r.Field("m_flags", m_flags); }
};

}  // namespace game
