#pragma once
// SteamLocalRanking: the local top-N ranking kept in the saved progress. Its initialisation loads
// the saved data through the save manager.

#include "game/services/ranking/RankingServiceBase.h"

namespace game {

class SteamLocalRanking final : public RankingServiceBase {
 public:
  // A ranking of `capacity` entries per board (start-up passes 10).
  explicit SteamLocalRanking(int capacity) : m_capacity(capacity) {}

  int Capacity() const noexcept { return m_capacity; }
  // Awaits the save manager's load, then marks the ranking initialised; completes with true.
  engine::Task<bool> InitializeAsync(engine::CancellationToken token) override;
  void Dispose() {}

 private:
  int m_capacity;
};

}  // namespace game
