#pragma once
// GameParameterAsset: the timed mode's tuning asset: GameParameters plus the time limit, the bonus
// chain and a multiplier that keeps growing past the table.

#include <cstdint>

#include "game/gameplay/GameParameters.h"

namespace game {

class GameParameterAsset final : public GameParameters {
 public:
  ENGINE_TYPE_NAME(GameParameterAsset)
  GameParameterAsset() = default;

  float TimeLimitSeconds() const noexcept { return m_timeLimitSeconds; }
  float MultiplierStep() const noexcept { return m_multiplierStep; }
  int32_t BonusChainLength() const noexcept { return m_bonusChainLength; }
  int32_t BonusAmount() const noexcept { return m_bonusAmount; }

  // The table's element; past the end its last element plus MultiplierStep per position beyond.
  float GetMultiplier(int32_t index) const override;

  void Reflect(engine::Reflector& r) override;

 private:
  float m_timeLimitSeconds = 180.0f;
  float m_multiplierStep = 0.4f;
  int32_t m_bonusChainLength = 10;
  int32_t m_bonusAmount = 10;
};

}  // namespace game
