#pragma once
// GameParameters: a mode's gameplay tuning asset (chain window, multipliers, points per kind and the
// in-play timings). Serialized fields carry the m_ prefix; the properties are read-only.

#include <cstdint>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/gameplay/KindPointsRow.h"

namespace game {

class GameParameters : public engine::ScriptableObject {
 public:
  ENGINE_TYPE_NAME(GameParameters)
  GameParameters() = default;

  float ChainWindowSeconds() const noexcept { return m_chainWindowSeconds; }
  const std::vector<float>& MultiplierTable() const noexcept { return m_multiplierTable; }
  int32_t CountSetting() const noexcept { return m_countSetting; }
  const std::vector<KindPointsRow>& KindPointsTable() const noexcept { return m_kindPointsTable; }
  float ValueD() const noexcept { return m_valueD; }
  float WaitSecondsA() const noexcept { return m_waitSecondsA; }
  float WaitSecondsC() const noexcept { return m_waitSecondsC; }
  int32_t ThrowsPerEvent() const noexcept { return m_throwsPerEvent; }
  float WaitSecondsB() const noexcept { return m_waitSecondsB; }

  // The multiplier of a chain position: the table's element, or its last one past the end. An
  // empty table throws ArgumentOutOfRangeException.
  virtual float GetMultiplier(int32_t index) const;

  void Reflect(engine::Reflector& r) override;

 protected:
  float m_chainWindowSeconds = 1.5f;
  std::vector<float> m_multiplierTable;
  int32_t m_countSetting = 5;
  std::vector<KindPointsRow> m_kindPointsTable;
  float m_valueD = 4.0f;
  float m_waitSecondsA = 2.0f;
  float m_waitSecondsC = 1.0f;
  int32_t m_throwsPerEvent = 2;
  float m_waitSecondsB = 1.0f;
};

}  // namespace game
