#pragma once
// RankingSubmitState<TBoard>: after a play's result, records the score in the board's local ranking
// (once per play: a retry after a time-out does not record it again), uploads it with the play's
// details (throws, minutes, the top kind's object) to the board's leaderboards and reads back the
// player's own entries, behind the loading view. Then: a time-out (status 3) goes to the choice
// dialog (retry or board); a success that improved a category goes to RankingResultState<TBoard>
// with the per-category results; anything else goes straight to TBoard, the mode's ranking board.
// An own-entry list shorter than the submission categories counts as a read error (status 5).

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/flow/ChoiceDialogState.h"
#include "game/flow/RootFlow.h"
#include "game/gameplay/IPlayResultSink.h"
#include "game/modes/ModeStateSupport.h"
#include "game/modes/RankingCategoryResult.h"
#include "game/modes/RankingResultState.h"
#include "game/services/ranking/IRankingManager.h"
#include "game/services/ranking/RankingCategory.h"
#include "game/services/ranking/RankingException.h"
#include "game/ui/AnimatedPanels.h"
#include "game/ui/AwaitViewAsync.h"
#include "game/ui/PlatformTextTables.h"

namespace game {

using RankingSubmission = std::pair<RankingStatus, std::optional<std::vector<RankingCategoryResult>>>;

template <class TBoard>
class RankingSubmitState : public RootFlowState, public IFlowReceiver<IRankingManager>, public ScreenAnchor {
 public:
  // board: the mode's play result (its leaderboards and its score).
  template <class TBoardObject>
  explicit RankingSubmitState(std::shared_ptr<TBoardObject> board) : m_board(board), m_result(board.get()) {}

  void Receive(IRankingManager* manager) override { m_rankingManager = manager; }

  engine::Task<> RunAsync(engine::CancellationToken token) override {
    this->Flow()->LogState("run");
    ViewRunGuard<LoadingView> run(co_await ScreenViewExtensions::LoadViewAsync<LoadingView>(
        PlatformTextTables::Dialog().LoadingViewKey, AnchorTransform(), token));
    LoadingView& view = run.Get();
    co_await AwaitViewAsync(&view, true, token);
    RankingSubmission submission = co_await SubmitAsync(token);
    const RankingStatus status = submission.first;
    const bool improved = status == RankingStatus::Success && submission.second &&
                          std::any_of(submission.second->begin(), submission.second->end(),
                                      [](const RankingCategoryResult& r) { return r.Improved; });
    if (status == RankingStatus::TimedOut) {
      Flow()->template ChangeState<ChoiceDialogState<RankingSubmitState, TBoard>>();
    } else if (improved) {
      if (auto* next = Flow()->template ChangeState<RankingResultState<TBoard>>()) next->DeliverToSelf(&*submission.second);
    } else {
      Flow()->template ChangeState<TBoard>();
    }
    co_await view.PlayAsync(false, token);
  }

  engine::Task<RankingSubmission> SubmitAsync(engine::CancellationToken token) {
    FlowSharedData& shared = *Context()->SharedData();
    const std::vector<int32_t> details{shared.ThrowCount, shared.MinutesPlayed, shared.SavedEntryValue};
    IRankingManager& manager = *m_rankingManager;
    const IRankingBoard& board = *m_board;
    if (!shared.ScoreRecorded) {
      try {
        manager.TryAddLocalScore(board, m_result->GetScore(), details[2]);
        shared.ScoreRecorded = true;
      } catch (const RankingException& e) {
        engine::Log::Error(std::string("The score was not recorded in the local ranking: ") + e.what());
      }
    }
    try {
      (void)manager.GetLocalBestEntry(board);
    } catch (const RankingException& e) {
      engine::Log::Error(std::string("The local ranking could not be read: ") + e.what());
    }
    (void)manager.GetLocalTopEntries(board);

    const RankingEntriesResult before = co_await manager.FetchOwnEntriesAsync(board, token);
    if (IsFailure(before.Status())) co_return RankingSubmission{before.Status(), std::nullopt};
    const std::vector<RankingEntry> beforeEntries = before.Entries().value_or(std::vector<RankingEntry>{});
    const RankingStatus upload = co_await manager.UploadScoreAsync(board, m_result->GetScore(), details, beforeEntries, token);
    if (IsFailure(upload)) co_return RankingSubmission{upload, std::nullopt};
    const RankingEntriesResult after = co_await manager.FetchOwnEntriesAsync(board, token);
    if (IsFailure(after.Status())) co_return RankingSubmission{after.Status(), std::nullopt};
    const RankingBoardResult top = co_await manager.FetchTopEntriesAsync(board, token);
    if (IsFailure(top.Status())) co_return RankingSubmission{top.Status(), std::nullopt};

    const auto& categories = RankingCategoryNames::OnlineCategories();
    const std::vector<RankingEntry> afterEntries = after.Entries().value_or(std::vector<RankingEntry>{});
    if (beforeEntries.size() < categories.size() || afterEntries.size() < categories.size()) {
      co_return RankingSubmission{RankingStatus::ReadError, std::nullopt};
    }
    std::vector<RankingCategoryResult> results;
    for (size_t i = 0; i < categories.size(); ++i) {
      results.push_back({static_cast<int32_t>(categories[i]), beforeEntries[i].Score < afterEntries[i].Score, afterEntries[i].Rank});
    }
    co_return RankingSubmission{RankingStatus::Success, std::move(results)};
  }

 private:
  std::shared_ptr<IRankingBoard> m_board;
  IPlayResultSink* m_result;
  IRankingManager* m_rankingManager = nullptr;
};

}  // namespace game
