#pragma once
// KindPointsRow: the points of a merge that produces one kind (row index = kind).

#include <cstdint>
#include <string>

#include "engine/core/Reflector.h"

namespace game {

struct KindPointsRow {
  std::string Label;  // an authoring note; the game logic does not read it
  int32_t Points = 0;

  void Reflect(engine::Reflector& r) {
    r.Field("Label", Label);
    r.Field("Points", Points);
  }
};

}  // namespace game
