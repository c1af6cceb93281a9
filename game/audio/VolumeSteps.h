#pragma once
// VolumeSteps: the eleven volume levels every volume selector steps through, in selector order.
// They hold the default level 50, so a fresh setting shows a position.

#include <array>
#include <cstdint>

namespace game {

struct VolumeSteps {
  static constexpr std::array<int32_t, 11> Levels = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};

  // Position of the first level equal to `level`, or -1.
  static constexpr int32_t IndexOf(int32_t level) {
    for (size_t i = 0; i < Levels.size(); ++i) {
      if (Levels[i] == level) return static_cast<int32_t>(i);
    }
    return -1;
  }
};

}  // namespace game
