/*
 * Builds the id list and the stat map once each, in function-local statics; StatNames is made from
 * Ids, so the two hold the same keys.
 */
#include "game/services/achievements/AchievementDefinitions.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace game {

const std::vector<std::string>& AchievementDefinitions::Ids() {
  static const std::vector<std::string> ids = [] {
    std::vector<std::string> list;
    // The first 28 enabled objects in Id order; obj_021 is disabled.
    for (int n = 1; n <= 29; ++n) {
      // Past the gap, index and number differ by two: Ids()[20] is top_obj_022.
      if (n != 21) list.push_back(fmt::format("top_obj_{:03}", n));
    }
    return list;
  }();
  return ids;
}

const std::map<std::string, std::string, std::less<>>& AchievementDefinitions::StatNames() {
  static const std::map<std::string, std::string, std::less<>> names = [] {
    std::map<std::string, std::string, std::less<>> map;
    for (const std::string& id : Ids()) map.emplace(id, std::string(StatName));
    return map;
  }();
  return names;
}

bool AchievementDefinitions::TryGetStatName(std::string_view id, std::string& statName) {
  // Cleared first so that an unknown id leaves no old text; the result is just whether a name was
  // set.
  statName.clear();
  const auto& names = StatNames();
  if (const auto it = names.find(id); it != names.end()) {
    statName = it->second;
  } else {
    engine::Log::Warning(fmt::format("{}{}", NoStatWarning, id));
  }
  return !statName.empty();
}

}  // namespace game
