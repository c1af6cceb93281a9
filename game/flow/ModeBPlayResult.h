#pragma once
// ModeBPlayResult: mode B's play result over its tuning asset. It keeps the score of the current
// play and names mode B's leaderboards (the category name followed by BoardSuffix).

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "game/gameplay/GameParameterAsset.h"
#include "game/gameplay/IPlayResultSink.h"
#include "game/services/ranking/IRankingBoard.h"

namespace game {

class ModeBPlayResult final : public IPlayResultSink, public IRankingBoard {
 public:
  // Appended to a category's name to form mode B's leaderboard names.
  static constexpr std::string_view BoardSuffix = "_TimeAttack";

  explicit ModeBPlayResult(engine::Ref<GameParameterAsset> parameters) : m_parameters(std::move(parameters)) {}

  // The tuning asset the result was built over.
  GameParameterAsset* Parameters() const noexcept { return m_parameters.Get(); }
  int32_t GetScore() const override { return m_score; }
  void SetScore(int32_t score) override { m_score = score; }
  std::string BoardName() const override { return std::string(BoardSuffix); }

 private:
  engine::Ref<GameParameterAsset> m_parameters;
  int32_t m_score = 0;
};

}  // namespace game
