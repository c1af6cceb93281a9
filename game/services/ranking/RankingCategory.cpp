/*
 * Turns category values into texts, fixed orderings and leaderboard names. The online arrays are
 * parallel: position i stands for category i + 1 in both, and the manager's loops use that
 * position for the category and for LeaderboardName alike.
 */
#include "game/services/ranking/RankingCategory.h"

#include "engine/core/Exceptions.h"

namespace game {

std::string_view RankingCategoryText(RankingCategory category) noexcept {
  switch (category) {
    case RankingCategory::Local:
      return "Local";
    case RankingCategory::AllTime:
      return "AllTime";
    case RankingCategory::Season1:
      return "Season1";
    case RankingCategory::Season2:
      return "Season2";
  }
  // Reached only by a value cast from an integer outside 0 to 3.
  return {};
}

const std::array<RankingCategory, 4>& RankingCategoryNames::CycleOrder() {
  // RankingCategoryCycler wraps with its own Count of 4 and indexes this array unchecked, so both
  // sizes must change together.
  static const std::array<RankingCategory, 4> order{RankingCategory::Local, RankingCategory::AllTime,
                                                    RankingCategory::Season1, RankingCategory::Season2};
  return order;
}

const std::array<RankingCategory, 3>& RankingCategoryNames::OnlineCategories() {
  static const std::array<RankingCategory, 3> online{RankingCategory::AllTime, RankingCategory::Season1,
                                                     RankingCategory::Season2};
  return online;
}

const std::array<std::string, 3>& RankingCategoryNames::OnlineNames() {
  static const std::array<std::string, 3> names{std::string(RankingCategoryText(static_cast<RankingCategory>(1))),
                                                std::string(RankingCategoryText(static_cast<RankingCategory>(2))),
                                                std::string(RankingCategoryText(static_cast<RankingCategory>(3)))};
  return names;
}

std::string RankingCategoryNames::LeaderboardName(int position, std::string_view boardName) {
  // The signed check comes before the cast to size_t, where -1 would become a huge index. Position
  // 2 with "_TimeAttack" gives "Season2_TimeAttack".
  if (position < 0 || position >= static_cast<int>(OnlineNames().size())) {
    throw engine::ArgumentOutOfRangeException("position: " + std::to_string(position));
  }
  std::string name = OnlineNames()[static_cast<size_t>(position)];
  name += boardName;
  return name;
}

}  // namespace game
