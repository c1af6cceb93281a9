#pragma once
// AchievementDefinitions: the 28 built-in achievements, the ones unlocked on the store (the master
// data's achievements are kept in the saved progress only). Built-in id n is Ids()[n - 1]; each is
// the name of an achievement of the store app (content/store/app.json). Built-in achievement n
// completes on the first merge into the top kind with object obj_NNN, so its id is "top_obj_NNN".
// All 28 keep their progress in one integer stat of the app, StatName.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class AchievementDefinitions {
 public:
  // The name of the one stat that holds the progress of every built-in achievement.
  static constexpr std::string_view StatName = "top_kind_object_progress";
  // The start of the warning TryGetStatName logs; the unknown id follows it directly.
  static constexpr std::string_view NoStatWarning = "AchievementDefinitions: no stat name for the achievement: ";

  // The 28 built-in ids in their fixed order (built on first use, never changed).
  static const std::vector<std::string>& Ids();
  // Every built-in id mapped to StatName; keys compare exactly.
  static const std::map<std::string, std::string, std::less<>>& StatNames();
  // The stat name of id into statName and true; for any other id (also "") statName becomes "", a
  // warning NoStatWarning + id is logged, and the result is false.
  static bool TryGetStatName(std::string_view id, std::string& statName);
};

}  // namespace game
