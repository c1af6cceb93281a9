/*
 * Fetches the ranking data behind a loading view and then picks the next state. RunAsync holds the
 * view and turns the status from FetchAsync into a state change; FetchAsync asks the cooldown
 * whether to send requests or to answer from the state of the caches. OnInitialize must run first,
 * because it supplies both boards and starts the tick that drives the cooldown each frame.
 */
#include "game/screens/RankingFetchState.h"

#include <exception>

#include "engine/core/Exceptions.h"
#include "engine/rx/Sources.h"
#include "game/flow/ChoiceDialogState.h"
#include "game/screens/RankingScreen.h"
#include "game/services/ranking/IRankingCacheView.h"
#include "game/ui/AnimatedPanels.h"
#include "game/ui/AwaitViewAsync.h"
#include "game/ui/PlatformTextTables.h"
#include "game/ui/ScreenViewExtensions.h"

namespace game {

// The tick callback holds a raw pointer to m_cooldown, so it must end before that member is
// destroyed.
RankingFetchState::~RankingFetchState() {
  if (m_tick) m_tick->Dispose();
}

void RankingFetchState::OnInitialize() {
  if (const IFlowContext* context = Context()) {
    // Borrowed pointers: the context's results must outlive their use here.
    m_boards[0] = context->ModeAResult().get();
    m_boards[1] = context->ModeBResult().get();
  }
  // Without this, a second initialisation would leave two subscriptions ticking the same cooldown
  // twice a frame.
  if (m_tick) m_tick->Dispose();
  RequestCooldown* cooldown = &m_cooldown;
  m_tick = engine::rx::EveryUpdate().Subscribe([cooldown](const long&) { cooldown->Tick(); });
}

bool RankingFetchState::IsBoardReady(const IRankingBoard& board) const {
  auto* caches = dynamic_cast<IRankingCacheView*>(m_rankingManager);
  // A manager that does not offer the cache view cannot report failures, so its boards count as
  // ready.
  return !caches || caches->HasNoFailedCategory(board);
}

engine::Task<RankingStatus> RankingFetchState::FetchAsync(engine::CancellationToken token) {
  if (!m_rankingManager) throw engine::NullReferenceException("RankingFetchState: no ranking manager was handed to the flow");
  for (const IRankingBoard* board : m_boards) {
    if (!board) throw engine::NullReferenceException("RankingFetchState: the flow context has no mode board");
  }
  // While the cooldown refuses a start, nothing is requested: one board with a failed category
  // makes the answer Failed, otherwise it is Success.
  if (!m_cooldown.TryStart()) {
    for (const IRankingBoard* board : m_boards) {
      if (!IsBoardReady(*board)) co_return RankingStatus::Failed;
    }
    co_return RankingStatus::Success;
  }
  for (const IRankingBoard* board : m_boards) {
    (void)m_rankingManager->GetLocalBestEntry(*board);
    (void)m_rankingManager->GetLocalTopEntries(*board);
  }
  // After each call: a time-out clears the cooldown so that a retry fetches at once; another
  // failure keeps it running.
  auto decide = [this](RankingStatus status, RankingStatus& out) {
    // True tells the caller to stop and return the status in out; a status not listed here lets
    // the fetch go on.
    switch (status) {
      case RankingStatus::TimedOut: m_cooldown.Reset(); out = status; return true;
      case RankingStatus::Failed:
      case RankingStatus::NotInitialized:
      case RankingStatus::ReadError: out = status; return true;
      default: return false;
    }
  };
  // Requests run one after another, own entries before top entries. If the first board's top
  // entries time out, the second board is not asked at all.
  for (const IRankingBoard* board : m_boards) {
    RankingStatus out = RankingStatus::Success;
    const RankingEntriesResult own = co_await m_rankingManager->FetchOwnEntriesAsync(*board, token);
    if (decide(own.Status(), out)) co_return out;
    const RankingBoardResult top = co_await m_rankingManager->FetchTopEntriesAsync(*board, token);
    if (decide(top.Status(), out)) co_return out;
  }
  co_return RankingStatus::Success;
}

engine::Task<> RankingFetchState::RunAsync(engine::CancellationToken token) {
  Flow()->LogState("run");
  LoadedView<LoadingView> loaded =
      co_await ScreenViewExtensions::LoadViewAsync<LoadingView>(PlatformTextTables::Dialog().LoadingViewKey, AnchorTransform(), token);
  std::exception_ptr failure;
  try {
    LoadingView* view = loaded.View.Get();
    if (!view) throw engine::NullReferenceException("RankingFetchState: the loading view has no LoadingView");
    co_await AwaitViewAsync(view, true, token);
    const RankingStatus status = co_await FetchAsync(token);
    // Only a time-out leads to the choice dialog; other failures go on to the ranking screen just
    // as a success does.
    if (status == RankingStatus::TimedOut) {
      Flow()->ChangeState<ChoiceDialogState<RankingFetchState, RankingScreen>>();
    } else {
      Flow()->ChangeState<RankingScreen>();
    }
    co_await view->PlayAsync(false, token);
  } catch (...) {
    failure = std::current_exception();
  }
  // Reached after success and failure alike, so the view is released before the error is thrown
  // on.
  loaded.ReleaseView();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace game
