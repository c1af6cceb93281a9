#pragma once
// ObservableFlag: the bool observable value; every flag publishes on the ObservableFlag channel.

#include "game/framework/ObservableValue.h"

namespace game {

class ObservableFlag : public ObservableValue<ObservableFlag, bool> {};

}  // namespace game
