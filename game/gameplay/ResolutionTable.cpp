/*
 * Holds the resolution list in a static built on first use and looks entries up by width alone.
 */
#include "game/gameplay/ResolutionTable.h"

#include "engine/core/Mathf.h"

namespace game {

const std::array<engine::Vector2, 4>& ResolutionTable::Resolutions() noexcept {
  static const std::array<engine::Vector2, 4> table = {
      engine::Vector2(1280.0f, 720.0f), engine::Vector2(1920.0f, 1080.0f), engine::Vector2(2560.0f, 1440.0f),
      engine::Vector2(3840.0f, 2160.0f)};
  return table;
}

int ResolutionTable::IndexOfWidth(float width) noexcept {
  const auto& table = Resolutions();
  for (size_t i = 0; i < table.size(); ++i) {
    // 1920 matches the second entry and gives 1; 1000 matches none and falls through to -1.
    if (engine::Mathf::Approximately(table[i].x, width)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace game
