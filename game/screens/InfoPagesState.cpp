/*
 * Shows the information pages on a view that lives for one visit. After the open animation
 * RunAsync wires the page buttons and starts a delayed sequence that polls input through
 * PollInput; both ways lead to the same page steps and to Leave. The members that point into the
 * view are set at the start of a visit and cleared at its end, before the view is released.
 */
#include "game/screens/InfoPagesState.h"

#include <exception>

#include "engine/core/Exceptions.h"
#include "game/audio/SoundApi.h"
#include "game/audio/SoundCueNames.h"
#include "game/framework/Sequencer.h"
#include "game/screens/MainMenuState.h"
#include "game/ui/AwaitViewAsync.h"
#include "game/ui/InputBinder.h"
#include "game/ui/MenuItemBuilder.h"
#include "game/ui/PlatformTextTables.h"
#include "game/ui/ScreenViewExtensions.h"

namespace game {

engine::Task<> InfoPagesState::RunAsync(engine::CancellationToken token) {
  Flow()->LogState("run");
  engine::Transform* parent = AnchorTransform();
  LoadedView<ScrollPageSwitcher> loaded =
      co_await ScreenViewExtensions::LoadViewAsync<ScrollPageSwitcher>(PlatformTextTables::FrontEnd().InfoPagesViewKey, parent, token);
  // A failure is kept here so that one cleanup below serves both the normal end and an exception,
  // which is thrown on afterwards.
  std::exception_ptr failure;
  try {
    ScrollPageSwitcher* view = loaded.View.Get();
    if (!view) throw engine::NullReferenceException("The information view has no page switcher.");
    m_pages = view;
    // Stays null when the view offers no scrolling; PollInput checks for that before it scrolls.
    m_scrollable = loaded.GetView<IScrollableView>();
    SoundApi::PlaySoundCue(SoundCueNames::PanelOpen);
    co_await AwaitViewAsync(view, true, token);
    using Builder = MenuItemBuilder<InfoPagesState*>;
    // Each of the three entries is optional; without one, the same action is still reached through
    // PollInput.
    if (ButtonMenuItem* back = view->BackEntry()) {
      Builder::Begin(*back, this).OnSubmit([](InfoPagesState* s) { s->Leave(); });
    }
    if (ButtonMenuItem* next = view->NextEntry()) {
      Builder::Begin(*next, this)
          .OnSubmit([](InfoPagesState*) { SoundApi::PlaySoundCue(SoundCueNames::Switch); })
          .OnSubmit([](InfoPagesState* s) { s->m_pages->Step(1); });
    }
    if (ButtonMenuItem* previous = view->PreviousEntry()) {
      Builder::Begin(*previous, this)
          .OnSubmit([](InfoPagesState*) { SoundApi::PlaySoundCue(SoundCueNames::Switch); })
          .OnSubmit([](InfoPagesState* s) { s->m_pages->Step(-1); });
    }
    // Appended after the open animation, so the half second counts from its end; the polling stops
    // when PollInput returns true.
    m_inputSequence = Sequencer::Delay(0.5f).AppendWaitUntil<InfoPagesState>(this, &InfoPagesState::PollInput);
    co_await Flow()->WaitWhileRunningAsync(token);
    SoundApi::PlaySoundCue(SoundCueNames::PanelClose);
    co_await view->PlayAsync(false, token);
  } catch (...) {
    failure = std::current_exception();
  }
  // The sequence goes first because PollInput uses both pointers; they are cleared before the
  // release so that nothing points into a released view.
  m_inputSequence.KillAndClear();
  m_scrollable = nullptr;
  m_pages = nullptr;
  loaded.ReleaseView();
  if (failure) std::rethrow_exception(failure);
}

// Returns true to end the polling, once the flow is missing or has stopped running. Without a
// context the input is skipped, but this check still takes place.
bool InfoPagesState::PollInput(InfoPagesState* state) {
  if (const IFlowContext* context = state->Context()) {
    using Handlers = InputActionHandlers<InfoPagesState*>;
    const InputActionSet& actions = context->GetActions();
    Handlers::WhileAxis2(actions, state, [](InfoPagesState* s, float v) {
      if (v != 0.0f && s->m_scrollable) s->m_scrollable->Scroll(engine::Vector2(0.0f, v));
    }, nullptr, nullptr);
    Handlers::TryAxis1(actions, state, [](InfoPagesState* s, float v) {
      SoundApi::PlaySoundCue(SoundCueNames::Switch);
      // A value of 1.0 steps one page forward and -1.0 one page back, while 0.4 becomes 0.
      if (s->m_pages) s->m_pages->Step(static_cast<int>(v));  // truncated toward zero
    }, nullptr, nullptr);
    Handlers::TryButton4(actions, state, [](InfoPagesState* s) { s->Leave(); });
    Handlers::TryButton5(actions, state, [](InfoPagesState* s) { s->Leave(); });
    Handlers::TryButton3(actions, state, [](InfoPagesState* s) { s->Leave(); });
  }
  RootFlow* flow = state->Flow();
  return !flow || !flow->IsRunning();
}

// Shared by the back entry and three buttons. It only requests the change; RunAsync then leaves
// its wait, plays the close and releases the view.
void InfoPagesState::Leave() {
  SoundApi::PlaySoundCue(SoundCueNames::Decide);
  Flow()->ChangeState<MainMenuState>();
}

}  // namespace game
