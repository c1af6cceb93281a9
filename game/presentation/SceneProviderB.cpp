/*
 * Offers this component to requests for its type at start.
 */
#include "game/presentation/SceneProviderB.h"

namespace game {

void SceneProviderB::Start() { OfferToRequests(); }

}  // namespace game
