/*
 * Picks the score multiplier for a chain position from a tuning table and lists the serialized
 * fields. Both lookups throw on an empty table and differ only past its end: the base class stays
 * at the last value, the derived one keeps growing.
 */
#include "game/gameplay/GameParameters.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Reflector.h"
#include "game/gameplay/GameParameterAsset.h"

namespace game {

float GameParameters::GetMultiplier(int32_t index) const {
  if (m_multiplierTable.empty())
    throw engine::ArgumentOutOfRangeException("GetMultiplier: the multiplier table is empty");
  const auto n = static_cast<int32_t>(m_multiplierTable.size());
  // A negative index becomes a huge size_t, so at() throws.
  return index < n ? m_multiplierTable.at(static_cast<size_t>(index)) : m_multiplierTable.back();
}

void GameParameters::Reflect(engine::Reflector& r) {
  r.Field("m_chainWindowSeconds", m_chainWindowSeconds);
  r.Field("m_multiplierTable", m_multiplierTable);
  r.Field("m_countSetting", m_countSetting);
  r.Field("m_kindPointsTable", m_kindPointsTable);
  r.Field("m_valueD", m_valueD);
  r.Field("m_waitSecondsA", m_waitSecondsA);
  r.Field("m_waitSecondsC", m_waitSecondsC);
  r.Field("m_throwsPerEvent", m_throwsPerEvent);
  r.Field("m_waitSecondsB", m_waitSecondsB);
}

float GameParameterAsset::GetMultiplier(int32_t index) const {
  if (m_multiplierTable.empty())
    throw engine::ArgumentOutOfRangeException("GetMultiplier: the multiplier table is empty");
  const auto n = static_cast<int32_t>(m_multiplierTable.size());
  if (index < n) return m_multiplierTable.at(static_cast<size_t>(index));
  // With 3 entries ending in 2.0 and a step of 0.4, index 3 gives 2.4 and index 4 gives 2.8.
  return m_multiplierTable.back() + m_multiplierStep * static_cast<float>(index - n + 1);
}

void GameParameterAsset::Reflect(engine::Reflector& r) {
  GameParameters::Reflect(r);
  r.Field("m_timeLimitSeconds", m_timeLimitSeconds);
  r.Field("m_multiplierStep", m_multiplierStep);
  r.Field("m_bonusChainLength", m_bonusChainLength);
  r.Field("m_bonusAmount", m_bonusAmount);
}

}  // namespace game
