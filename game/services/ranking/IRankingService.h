#pragma once
// IRankingService: an online leaderboard service (Steam's, or the one that does nothing).

#include "game/services/ranking/IRankingLifecycle.h"

namespace game {

class IRankingService : public virtual IRankingLifecycle {
 public:
  // Releases what the service holds.
  virtual void Dispose() = 0;
};

}  // namespace game
