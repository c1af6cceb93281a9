#pragma once
// RankingCategory: the categories of a board. Category 0 is the local ranking (key 0 of the
// caches); categories 1 to 3 are online leaderboards, and their texts begin the leaderboards' names:
// the leaderboard of position i on a board is OnlineNames()[i] followed directly by the board's
// BoardName ("AllTime" + "_TimeAttack").

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

enum class RankingCategory : int32_t {
  Local = 0,
  AllTime = 1,
  Season1 = 2,
  Season2 = 3,
};

// The text of a category ("Local", "AllTime", ...); "" for a value that is no category.
std::string_view RankingCategoryText(RankingCategory category) noexcept;

struct RankingCategoryNames {
  // The order the category cycler steps in, and the categories checked for cached failures.
  static const std::array<RankingCategory, 4>& CycleOrder();
  // The online categories in position order: position i is element i.
  static const std::array<RankingCategory, 3>& OnlineCategories();
  // Element i is the text of category i + 1.
  static const std::array<std::string, 3>& OnlineNames();
  // The leaderboard name of position (0 to 2) on a board of that name.
  static std::string LeaderboardName(int position, std::string_view boardName);
};

}  // namespace game
