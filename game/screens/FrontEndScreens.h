#pragma once
// The front-end screens that are not built yet, in one place. Each name stands for a stand-in state
// until its screen lands: the screen's own header then replaces its line here.
//   ReturnToMenuScreen<Slot>: returns to the main menu at once (Slot is the sub-flow index).
//   MovieStandIn<TNext>: changes to TNext at once (the movie is skipped).

#include "game/flow/RootFlow.h"
#include "game/screens/ExtrasMenuState.h"
#include "game/screens/ItemGridState.h"
#include "game/screens/ItemViewerState.h"
#include "game/screens/MainMenuState.h"

namespace game {

template <int Slot>
class ReturnToMenuScreen final : public RootFlowState {
 public:
  engine::Task<> RunAsync(engine::CancellationToken token) override {
    (void)token;
    Flow()->LogState("run");
    Flow()->ChangeState<MainMenuState>();
    co_return;
  }
};

template <class TNext>
class MovieStandIn final : public RootFlowState {
 public:
  engine::Task<> RunAsync(engine::CancellationToken token) override {
    (void)token;
    Flow()->LogState("run");
    Flow()->template ChangeState<TNext>();
    co_return;
  }
};

using InfoPagesState = ReturnToMenuScreen<1>;
using RankingScreen = ReturnToMenuScreen<3>;
using RankingFetchState = ReturnToMenuScreen<4>;
template <class TNext>
using MovieState = MovieStandIn<TNext>;

}  // namespace game
