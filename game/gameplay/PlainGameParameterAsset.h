#pragma once
// PlainGameParameterAsset: a mode's tuning asset with exactly the GameParameters values (the
// multiplier stays at the table's last element past its end).

#include "game/gameplay/GameParameters.h"

namespace game {

class PlainGameParameterAsset final : public GameParameters {
 public:
  ENGINE_TYPE_NAME(PlainGameParameterAsset)
  PlainGameParameterAsset() = default;
};

}  // namespace game
