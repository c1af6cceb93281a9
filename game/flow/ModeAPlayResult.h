#pragma once
// ModeAPlayResult: mode A's play result over its tuning asset. It keeps the score of the current
// play and names mode A's leaderboards (the category name alone).

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "game/gameplay/GameParameters.h"
#include "game/gameplay/IPlayResultSink.h"
#include "game/services/ranking/IRankingBoard.h"

namespace game {

class ModeAPlayResult final : public IPlayResultSink, public IRankingBoard {
 public:
  explicit ModeAPlayResult(engine::Ref<GameParameters> parameters) : m_parameters(std::move(parameters)) {}

  // The tuning asset the result was built over.
  GameParameters* Parameters() const noexcept { return m_parameters.Get(); }
  int32_t GetScore() const override { return m_score; }
  void SetScore(int32_t score) override { m_score = score; }
  // The empty text: mode A's leaderboards are named by their category alone.
  std::string BoardName() const override { return {}; }

 private:
  engine::Ref<GameParameters> m_parameters;
  int32_t m_score = 0;
};

}  // namespace game
