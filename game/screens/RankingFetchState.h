#pragma once
// RankingFetchState: stands between the main menu and the ranking board. While a loading view is
// shown it refreshes both mode boards' cached rankings, first from the local ranking, then from the
// online leaderboards, at most once every 20 seconds (the cooldown counts down every frame,
// whichever screen shows); inside that time it only checks what is cached. Then it goes to the
// ranking board, or, when a leaderboard call timed out, to the choice dialog whose answers go on to
// the board or fetch again (a time-out clears the cooldown, so the retry fetches at once). Any other
// failure stops the fetch and goes to the board with the cooldown still running. No input, no cue.

#include "engine/rx/Disposable.h"
#include "game/flow/RootFlow.h"
#include "game/flow/ScreenAnchor.h"
#include "game/framework/IFlowReceiver.h"
#include "game/services/ranking/IRankingManager.h"
#include "game/services/ranking/RankingStatus.h"
#include "game/services/ranking/RequestCooldown.h"

namespace game {

class RankingFetchState final : public RootFlowState, public ScreenAnchor, public IFlowReceiver<IRankingManager> {
 public:
  RankingFetchState() = default;
  ~RankingFetchState() override;

  using ScreenAnchor::Receive;
  void Receive(IRankingManager* value) override { m_rankingManager = value; }

  // Takes the two mode boards and starts the per-frame countdown of the cooldown.
  void OnInitialize() override;
  engine::Task<> RunAsync(engine::CancellationToken token) override;
  engine::Task<RankingStatus> FetchAsync(engine::CancellationToken token);

  RequestCooldown& Cooldown() noexcept { return m_cooldown; }

 private:
  bool IsBoardReady(const IRankingBoard& board) const;

  RequestCooldown m_cooldown{20.0};
  const IRankingBoard* m_boards[2] = {nullptr, nullptr};
  IRankingManager* m_rankingManager = nullptr;
  engine::rx::DisposablePtr m_tick;
};

}  // namespace game
