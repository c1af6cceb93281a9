#pragma once
// IRankingCacheView: the ranking manager as the ranking views read it: the player's name and the
// last results per board and category.

#include <string>

#include "game/services/ranking/IRankingBoard.h"
#include "game/services/ranking/RankingCache.h"
#include "game/services/ranking/RankingResults.h"

namespace game {

class IRankingCacheView {
 public:
  virtual ~IRankingCacheView() = default;
  // The local ranking's player name.
  virtual std::string GetPlayerName() const = 0;
  virtual RankingCacheSet<RankingEntryResult>& OwnEntryCaches() = 0;
  virtual RankingCacheSet<RankingEntriesResult>& TopEntriesCaches() = 0;
  // False when, for any category of RankingCategoryNames::CycleOrder, the board's cached top or
  // own result failed (status 2 to 5); categories never fetched count as status 0.
  virtual bool HasNoFailedCategory(const IRankingBoard& board) = 0;
};

}  // namespace game
