#include "game/ui/TweenPanel.h"

namespace game {

void TweenPanel::Awake() { OfferToRequests(); }

}  // namespace game
