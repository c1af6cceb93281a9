#pragma once
// FloatTableLookup: the four screen resolutions the options screen offers (width, height), in
// order 1280 x 720, 1920 x 1080, 2560 x 1440, 3840 x 2160, and the lookup of a width among them.

#include <array>

#include "engine/core/Vector2.h"
#include "game/gameplay/ResolutionTable.h"

namespace game {

struct FloatTableLookup {
  static const std::array<engine::Vector2, 4>& Entries() noexcept { return ResolutionTable::Resolutions(); }
  // The position of the first entry whose width is approximately `width` (relative tolerance 1e-6,
  // at least eight times the smallest positive float), -1 when none.
  static int IndexOf(float width) noexcept { return ResolutionTable::IndexOfWidth(width); }
};

}  // namespace game
