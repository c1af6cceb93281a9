/*
 * Offers this component to requests for its type at start.
 */
#include "game/presentation/SceneProviderA.h"

namespace game {

void SceneProviderA::Start() { OfferToRequests(); }

}  // namespace game
