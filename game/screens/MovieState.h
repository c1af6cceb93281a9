#pragma once
// MovieState<TNext>: plays a movie (the movie panel's first director) full screen behind the shared
// fade panel and then changes its flow to TNext, recording in the saved data that a movie has been
// seen (and saving). The cancel button skips the movie from half a second after the view loaded. The
// movie ends once: by its own end (the panel's playing flag going from set to clear) or by a skip,
// whichever comes first; a movie that never reports playing ends only by a skip.
//
// Order of a visit: cover the screen (no effect when the panel already covers it), pause the music,
// load the view and hand the panel to the flow (this state takes it from that broadcast), start
// the skip check, open, play; one second later reveal the movie. The finish covers the screen,
// resumes the music, changes to TNext, saves the seen flag, waits a second and reveals TNext's
// screen; meanwhile the run closes the movie under the cover and releases it. The finish's waits
// take no token: once started it runs to its end.

#include <exception>
#include <memory>

#include "engine/core/Exceptions.h"
#include "engine/rx/Sources.h"
#include "engine/task/Waits.h"
#include "game/audio/SoundApi.h"
#include "game/flow/RootFlow.h"
#include "game/flow/ScreenAnchor.h"
#include "game/framework/IFlowReceiver.h"
#include "game/framework/Sequencer.h"
#include "game/services/save/SaveManager.h"
#include "game/ui/ContentViews.h"
#include "game/ui/ITweenPanel.h"
#include "game/ui/InputBinder.h"
#include "game/ui/PlatformTextTables.h"
#include "game/ui/ScreenViewExtensions.h"

namespace game {

template <class TNext>
class MovieState final : public RootFlowState,
                         public ScreenAnchor,
                         public IFlowReceiver<ITweenPanel>,
                         public IFlowReceiver<TimelineVideoPanel> {
 public:
  using ScreenAnchor::Receive;
  void Receive(ITweenPanel* value) override { m_fade = value; }
  void Receive(TimelineVideoPanel* value) override { m_panel = value; }

  engine::Task<> RunAsync(engine::CancellationToken token) override {
    Flow()->LogState("run");
    m_finishing = false;
    ITweenPanel& fade = Fade();
    co_await fade.ShowAsync(1);
    SoundApi::PauseBgm();
    LoadedView<TimelineVideoPanel> loaded =
        co_await ScreenViewExtensions::LoadViewAsync<TimelineVideoPanel>(PlatformTextTables::FrontEnd().MovieViewKey, AnchorTransform(), token);
    std::exception_ptr failure;
    engine::rx::DisposablePtr watch;
    try {
      TimelineVideoPanel* view = loaded.View.Get();
      if (!view) throw engine::NullReferenceException("MovieState: the movie view has no TimelineVideoPanel");
      Flow()->template Broadcast<TimelineVideoPanel>(view);
      m_sequence = Sequencer::Delay(0.5f).template AppendWaitUntil<MovieState>(this, &MovieState::CheckSkip);
      co_await view->PlayAsync(true, token);
      m_panel->PlayDirector(0);
      engine::Ref<TimelineVideoPanel> watched(m_panel);
      auto previous = std::make_shared<int>(-1);  // -1 until the first sample, which is skipped
      MovieState* self = this;
      watch = engine::rx::EveryUpdate().Subscribe([watched, previous, self](const long&) {
        TimelineVideoPanel* panel = watched.Get();
        if (!panel) return;
        const int now = panel->IsPlaying() ? 1 : 0;
        const int before = *previous;
        *previous = now;
        if (before >= 0 && before != now) self->FinishAsync(now == 1).Forget();
      });
      co_await engine::Delay(1.0f);
      co_await fade.HideAsync(1);
      co_await Flow()->WaitWhileRunningAsync(token);
      watch->Dispose();
      watch.reset();
      co_await view->PlayAsync(false, token);
    } catch (...) {
      failure = std::current_exception();
    }
    if (watch) watch->Dispose();
    m_sequence.KillAndClear();
    loaded.ReleaseView();
    if (failure) std::rethrow_exception(failure);
  }

  // The finish: nothing while the movie plays or once a finish has started.
  engine::Task<> FinishAsync(bool playing) {
    if (playing || m_finishing) co_return;
    m_finishing = true;
    ITweenPanel& fade = Fade();
    co_await fade.ShowAsync(1);
    SoundApi::ResumeBgm();
    if (RootFlow* flow = Flow()) flow->template ChangeState<TNext>();
    SaveManager::Instance().SetFlagC(true);
    SaveManager::Instance().Save();
    co_await engine::Delay(1.0f);
    co_await fade.HideAsync(1);
  }

  bool IsFinishing() const noexcept { return m_finishing; }

 private:
  ITweenPanel& Fade() const {
    if (!m_fade) throw engine::NullReferenceException("MovieState: no fade panel was handed to the flow");
    return *m_fade;
  }

  static bool CheckSkip(MovieState* state) {
    if (const IFlowContext* context = state->Context()) {
      InputActionHandlers<MovieState*>::TryButton4(context->GetActions(), state,
                                                   [](MovieState* s) { s->FinishAsync(false).Forget(); });
    }
    RootFlow* flow = state->Flow();
    return !flow || !flow->IsRunning();
  }

  ITweenPanel* m_fade = nullptr;
  TimelineVideoPanel* m_panel = nullptr;
  bool m_finishing = false;
  SequenceHandle m_sequence;
};

}  // namespace game
