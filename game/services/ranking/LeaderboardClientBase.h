#pragma once
// LeaderboardClientBase: the base of a leaderboard client; it owns the client's call time-out.
// It declares no leaderboard operation: the store's client defines its own.

#include <memory>

#include "game/services/ranking/CallTimeout.h"

namespace game {

class LeaderboardClientBase {
 public:
  LeaderboardClientBase(const LeaderboardClientBase&) = delete;
  LeaderboardClientBase& operator=(const LeaderboardClientBase&) = delete;
  virtual ~LeaderboardClientBase() = default;

  // Releases the call time-out's timer.
  virtual void Dispose() {
    if (Timeout) Timeout->Dispose();
  }

  // The client's call time-out (seconds clamped to 0..10).
  std::unique_ptr<CallTimeout> Timeout;

 protected:
  explicit LeaderboardClientBase(int timeoutSeconds) : Timeout(std::make_unique<CallTimeout>(timeoutSeconds)) {}
};

}  // namespace game
