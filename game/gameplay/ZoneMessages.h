#pragma once
// The value messages of the stage zones and of the result phase. Setting the value publishes the
// instance on the message's own channel, every time.
//   PlayEndZoneMessage  a collider reached the play's end zone (the play ends)
//   MaskedZoneMessage   a collider entered a masked trigger zone
//   ResultPhaseMessage  true while a result presentation runs

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/framework/ObservableValue.h"

namespace game {

class PlayEndZoneMessage final : public ObservableValue<PlayEndZoneMessage, engine::Ref<engine::Transform>> {};
class MaskedZoneMessage final : public ObservableValue<MaskedZoneMessage, engine::Ref<engine::Transform>> {};
class ResultPhaseMessage final : public ObservableValue<ResultPhaseMessage, bool> {};

}  // namespace game
