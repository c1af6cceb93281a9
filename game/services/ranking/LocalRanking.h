#pragma once
// LocalRanking: the player's own best scores, two top-N lists (board 0 and board 1) each ordered
// by score, highest first, an earlier score standing before an equal later one. The lists are the
// saved progress's own (SaveData::LocalRankingA and B), taken by reference once the save manager has
// loaded, so every change is part of the next save. It holds none before initialisation and after
// Dispose; GetEntries and TryAdd then throw InvalidOperationException.

#include <memory>
#include <string>
#include <vector>

#include "game/services/ranking/ILocalRanking.h"
#include "game/services/ranking/RankingServiceBase.h"

namespace game {

class LocalRanking : public RankingServiceBase, public ILocalRanking {
 public:
  using List = std::shared_ptr<std::vector<LocalRankingEntry>>;

  // A ranking keeping `capacity` entries per list (stored as given).
  explicit LocalRanking(int capacity) : m_capacity(capacity) {}

  int Capacity() const noexcept { return m_capacity; }
  const List& EntriesA() const noexcept { return m_entriesA; }
  const List& EntriesB() const noexcept { return m_entriesB; }

  // True at once when initialised; else awaits the save manager's load and takes its two lists. A
  // list that a damaged file left out of order or too long is sorted (stably) and cut to Capacity,
  // with a warning. The token goes to the load.
  engine::Task<bool> InitializeAsync(engine::CancellationToken token) override;
  const std::vector<LocalRankingEntry>& GetEntries(int category) const override;
  // The position is that of the first entry with a lower score (equal scores go behind); a
  // position at or past Capacity adds nothing. The entry pushed past Capacity is dropped.
  bool TryAdd(int category, int score, int extra) override;
  // "" here; the store's ranking names the player.
  std::string GetPlayerName() const override { return {}; }
  // Lets go of both lists and returns to the uninitialised state.
  void Dispose();

 private:
  const List& ListOf(int category) const;
  void Normalise(List& list, const char* which) const;

  int m_capacity;
  List m_entriesA;
  List m_entriesB;
};

}  // namespace game
