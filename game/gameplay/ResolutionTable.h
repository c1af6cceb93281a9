#pragma once
// ResolutionTable: the screen resolutions the options screen offers, in order.

#include <array>

#include "engine/core/Vector2.h"

namespace game {

class ResolutionTable {
 public:
  ResolutionTable() = delete;

  // Width x height: 1280 x 720, 1920 x 1080, 2560 x 1440, 3840 x 2160.
  static const std::array<engine::Vector2, 4>& Resolutions() noexcept;
  // The index of the first entry whose width is approximately `width` (Mathf::Approximately), else -1.
  static int IndexOfWidth(float width) noexcept;
};

}  // namespace game
