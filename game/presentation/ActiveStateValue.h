#pragma once
// ActiveStateValue: a float value message; the main menu writes one of its input actions into it
// and every write is published on its own channel (read by TurntableRotator).

#include "game/framework/ObservableValue.h"

namespace game {

class ActiveStateValue final : public ObservableValue<ActiveStateValue, float> {};

}  // namespace game
