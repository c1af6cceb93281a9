/*
 * Stands in for both the ranking manager and its cache view, so that one object can serve both
 * interfaces. A test sets the answers through the public fields beforehand, and afterwards reads
 * what was added, uploaded and fetched. The asynchronous calls contain no wait of their own and
 * ignore their cancellation token.
 */
#pragma once
// A ranking manager for the result sequence's tests: the own-entry fetches answer from a queue
// (then with the last answer), the upload and top fetch with set statuses; local adds, uploads and
// fetches are counted, and readiness of the board is a flag.

#include <deque>
#include <vector>

#include "game/services/ranking/IRankingCacheView.h"
#include "game/services/ranking/IRankingManager.h"

namespace game::testing {

class FakeRanking final : public IRankingManager, public IRankingCacheView {
 public:
  // Entries keep the order of the arguments and take consecutive ranks: Own(300, 200, 100) gives
  // ranks 5, 6 and 7. Nothing is sorted here.
  static RankingEntriesResult Own(int32_t a, int32_t b, int32_t c, int32_t rank = 5) {
    return RankingEntriesResult::Success({RankingEntry("me", rank, a, 0), RankingEntry("me", rank + 1, b, 0), RankingEntry("me", rank + 2, c, 0)});
  }
  static RankingEntriesResult Status(RankingStatus status) { return RankingEntriesResult(status, std::nullopt); }

  RankingEntry GetLocalBestEntry(const IRankingBoard&) override { return {}; }
  RankingEntriesResult GetLocalTopEntries(const IRankingBoard&) override { return {}; }
  // Succeeds for each score; the two lists grow together, so equal indexes belong to the same
  // call.
  bool TryAddLocalScore(const IRankingBoard&, int32_t score, int32_t extra) override {
    localAdds.push_back(score);
    localExtras.push_back(extra);
    return true;
  }
  engine::Task<RankingEntriesResult> FetchOwnEntriesAsync(const IRankingBoard&, engine::CancellationToken) override {
    ++ownFetches;
    // The last answer is kept and not popped: a queue of A, B answers A, B, B and so on. An empty
    // queue gives a default result.
    if (own.size() > 1) {
      RankingEntriesResult next = own.front();
      own.pop_front();
      co_return next;
    }
    co_return own.empty() ? RankingEntriesResult{} : own.front();
  }
  engine::Task<RankingBoardResult> FetchTopEntriesAsync(const IRankingBoard&, engine::CancellationToken) override {
    ++topFetches;
    // Carries no board even when the status is Success.
    co_return RankingBoardResult(topStatus, std::nullopt);
  }
  engine::Task<RankingStatus> UploadScoreAsync(const IRankingBoard&, int32_t score, std::vector<int32_t> details,
                                               std::vector<RankingEntry>, engine::CancellationToken) override {
    uploads.push_back(score);
    // Only the latest upload's details are kept, while uploads holds the score of each one.
    lastDetails = details;
    co_return uploadStatus;
  }

  std::string GetPlayerName() const override { return "me"; }
  RankingCacheSet<RankingEntryResult>& OwnEntryCaches() override { return m_own; }
  RankingCacheSet<RankingEntriesResult>& TopEntriesCaches() override { return m_top; }
  bool HasNoFailedCategory(const IRankingBoard&) override { return ready; }

  std::deque<RankingEntriesResult> own;
  RankingStatus uploadStatus = RankingStatus::Success;
  RankingStatus topStatus = RankingStatus::Success;
  bool ready = true;
  std::vector<int32_t> localAdds, localExtras, uploads, lastDetails;
  int ownFetches = 0, topFetches = 0;

 private:
  // Handed out by reference; the fetches above don't fill them.
  RankingCacheSet<RankingEntryResult> m_own;
  RankingCacheSet<RankingEntriesResult> m_top;
};

}  // namespace game::testing
