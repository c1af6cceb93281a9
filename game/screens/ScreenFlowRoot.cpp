/*
 * Builds the front end's screens and runs them on views that this root keeps loaded for all of
 * them. RunAsync loads a view, broadcasts it and only then loads the next, then waits on the
 * sub-flow until it ends. By then a screen may have called SetResult through the sink broadcast to
 * it, and the switch at the end turns m_result into the outer flow's next step.
 */
#include "game/screens/ScreenFlowRoot.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "game/flow/ChoiceDialogState.h"
#include "game/flow/SelectionScreen.h"
#include "game/screens/FrontEndScreens.h"
#include "game/screens/FrontEndViews.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/ModeSelectState.h"
#include "game/screens/OptionsScreen.h"
#include "game/screens/QuitConfirmState.h"
#include "game/ui/PlatformTextTables.h"
#include "game/ui/ScreenViewExtensions.h"

namespace game {

std::shared_ptr<RootFlow> ScreenFlowRoot::CreateSubFlow(SubFlowBuilder<IFlowContext>& builder) {
  return builder.CreateChildFlow({
      std::make_shared<MainMenuState>(),                                   // 0
      std::make_shared<InfoPagesState>(),                                  // 1
      std::make_shared<QuitConfirmState>(),                                // 2
      std::make_shared<RankingScreen>(),                                   // 3
      std::make_shared<RankingFetchState>(),                               // 4
      std::make_shared<ChoiceDialogState<RankingFetchState, RankingScreen>>(),  // 5
      std::make_shared<OptionsScreen>(),                                   // 6
      std::make_shared<ModeSelectState>(),                                 // 7
      std::make_shared<ExtrasMenuState>(),                                 // 8
      std::make_shared<ItemGridState>(),                                   // 9
      std::make_shared<ItemViewerState>(),                                 // 10
      std::make_shared<MovieState<ModeSelectState>>(),                     // 11
      std::make_shared<MovieState<ExtrasMenuState>>(),                     // 12
      std::make_shared<SelectionScreen<MainMenuState>>(),                  // 13
  });
}

engine::Task<> ScreenFlowRoot::RunAsync(engine::CancellationToken token) {
  Flow()->LogState("run");
  LoadedView<MenuPanel> modeSelect;
  LoadedView<OptionsView> options;
  LoadedView<MenuPanel> extras;
  // Runs twice on a normal end, once by the call after the sub-flow and once by the guard, and on
  // an early failure it reaches views never loaded; ReleaseView has to accept both.
  const auto releaseAll = [&] {
    extras.ReleaseView();
    options.ReleaseView();
    modeSelect.ReleaseView();
  };
  struct Release {
    decltype(releaseAll)& release;
    ~Release() { release(); }
  } release{releaseAll};

  RootFlow* sub = SubFlow();
  const PlatformTextTables::FrontEndViewKeys& keys = PlatformTextTables::FrontEnd();
  modeSelect = co_await ScreenViewExtensions::LoadViewAsync<MenuPanel>(keys.ModeSelectViewKey, AnchorTransform(), token);
  // The sub-flow gets this local's address, so it has to live until sub->RunAsync has returned; it
  // stays in the coroutine's frame across the awaits.
  ModeSelectView modeSelectView{modeSelect.View};
  sub->Broadcast<ModeSelectView>(&modeSelectView);
  options = co_await ScreenViewExtensions::LoadViewAsync<OptionsView>(keys.OptionsViewKey, AnchorTransform(), token);
  sub->Broadcast<OptionsView>(options.View.Get());
  extras = co_await ScreenViewExtensions::LoadViewAsync<MenuPanel>(keys.ExtrasMenuViewKey, AnchorTransform(), token);
  ExtrasMenuView extrasView{extras.View};
  sub->Broadcast<ExtrasMenuView>(&extrasView);
  sub->Broadcast<IFrontEndResultSink>(this);

  sub->Interrupt();
  sub->ChangeState<MainMenuState>();
  co_await sub->RunAsync(token);

  // Released before the outer flow is told to move on, rather than when the coroutine's frame
  // goes.
  releaseAll();
  switch (m_result) {
    case 1: Flow()->ChangeState<ModeASessionTarget>(); break;
    case 2: Flow()->ChangeState<ModeBSessionTarget>(); break;
    // 0 is also the starting value, so a front end that ends without SetResult finishes too,
    // unless an earlier run left a 1 or 2.
    case 0:
    case 3: Flow()->Finish(); break;
    default:
      throw engine::ArgumentOutOfRangeException("The front-end result " + std::to_string(m_result) +
                                                " is none of 0 to 3 (Parameter 'result')");
  }
}

}  // namespace game
