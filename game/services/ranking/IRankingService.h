#pragma once
// IRankingService: an online leaderboard service (the store's, or the one that does nothing).

#include "game/services/ranking/IRankingLifecycle.h"
#include "game/services/ranking/IRankingReader.h"
#include "game/services/ranking/IRankingUploader.h"

namespace game {

class IRankingService : public virtual IRankingLifecycle, public IRankingReader, public IRankingUploader {
 public:
  // Releases what the service holds.
  virtual void Dispose() = 0;
};

}  // namespace game
