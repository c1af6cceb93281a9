/*
 * Shows the splash images one after another and then moves on to the game root. The loaded view
 * belongs to this run, and a local guard gives it back.
 */
#include "game/rootflow/SplashScreenState.h"

#include "engine/core/Exceptions.h"
#include "engine/task/Waits.h"
#include "game/rootflow/GameRootState.h"
#include "game/ui/ContentViews.h"
#include "game/ui/PlatformTextTables.h"
#include "game/ui/ScreenViewExtensions.h"

namespace game {

engine::Task<> SplashScreenState::RunAsync(engine::CancellationToken token) {
  Flow()->LogState("run");
  LoadedView<ImageSequenceView> loaded = co_await ScreenViewExtensions::LoadViewAsync<ImageSequenceView>(
      PlatformTextTables::FrontEnd().SplashViewKey, m_anchor ? m_anchor->GetTransform() : nullptr, token);
  // The destructor also runs when an await throws, so an interrupted splash does not leave its
  // view loaded.
  struct Release {
    LoadedView<ImageSequenceView>& view;
    ~Release() { view.ReleaseView(); }
  } release{loaded};
  ImageSequenceView* view = loaded.View.Get();
  if (!view) throw engine::NullReferenceException("SplashScreenState: the splash view has no ImageSequenceView");
  // The first image is shown before Next is asked, so a single image still gets its full time;
  // three images take 7.5 s plus their animations.
  do {
    co_await view->PlayAsync(true, token);
    co_await engine::Delay(ImageSeconds, false, engine::PlayerLoopTiming::Update, token);
  } while (view->Next());
  Flow()->ChangeState<GameRootState>();
}

}  // namespace game
