/*
 * Runs one visit to the item grid as a single coroutine: load, wire, open, wait, close. RunAsync
 * broadcasts the loaded views, which come back to the state through Receive, and builds the
 * command senders and the registry entry on them. PollInput then turns buttons into registry
 * calls, which end in the lambdas given to Register and, for a confirm, in Confirm. A local guard
 * undoes the wiring, so senders and registry entry last no longer than the visit.
 */
#include "game/screens/ItemGridState.h"

#include "engine/core/Exceptions.h"
#include "game/audio/SoundApi.h"
#include "game/audio/SoundCueNames.h"
#include "game/framework/Sequencer.h"
#include "game/screens/ExtrasMenuState.h"
#include "game/ui/AwaitViewAsync.h"
#include "game/ui/DisplayStage.h"
#include "game/ui/InputBinder.h"
#include "game/ui/MenuItemBuilder.h"
#include "game/ui/PlatformTextTables.h"
#include "game/ui/ScreenViewExtensions.h"

namespace game {

// The submit goes out even when the entry is null; only ShowItem needs one.
void ItemGridState::Confirm(MenuItem* entry) {
  m_gridSender.Submit();
  if (GridSelectView* grid = m_grid.Get(); grid && entry) grid->ShowItem(entry->GetComponent<ItemDataBinding>());
}

// Serves as the condition of the wait held in m_input: it handles the actions at each poll and
// returns true, ending the wait, once the flow no longer runs.
bool ItemGridState::PollInput(ItemGridState* self) {
  InteractionRegistry* registry = &self->m_registry;
  InputBinder<ItemGridState*>::Create(self->Context()->GetActions(), self)
      .OnAxis2PositiveRepeat([registry](ItemGridState*) { registry->MoveUp(); })
      .OnAxis2NegativeRepeat([registry](ItemGridState*) { registry->MoveDown(); })
      .OnAxis1NegativeRepeat([registry](ItemGridState*) { registry->MoveLeft(); })
      .OnAxis1PositiveRepeat([registry](ItemGridState*) { registry->MoveRight(); })
      .OnButton3([registry](ItemGridState*) { registry->SubmitCurrent(); })
      .OnButton4([registry](ItemGridState*) { registry->CancelCurrent(); });
  return !self->Flow()->IsRunning();
}

engine::Task<> ItemGridState::RunAsync(engine::CancellationToken token) {
  Flow()->LogState("run");
  LoadedView<GridSelectView> loaded =
      co_await ScreenViewExtensions::LoadViewAsync<GridSelectView>(PlatformTextTables::FrontEnd().ItemGridViewKey, AnchorTransform(), token);
  LoadedView<DisplayStage> stage;
  // The destructor runs on a normal end and on an exception alike. Input stops first so that no
  // poll meets the emptied registry, and the views go last because the senders and lambdas refer
  // to them. The stage is held by reference, so one loaded later is released too.
  struct Release {
    ItemGridState* state;
    LoadedView<GridSelectView>& view;
    LoadedView<DisplayStage>& stage;
    ~Release() {
      state->m_input.KillAndClear();
      state->m_registry.Clear();
      state->m_gridSender = MenuCommandSender(nullptr, 0);
      state->m_backSender = MenuCommandSender(nullptr, 0);
      state->m_focused = false;
      view.ReleaseView();
      stage.ReleaseView();
    }
  } release{this, loaded, stage};
  GridSelectView* view = loaded.View.Get();
  if (!view) throw engine::NullReferenceException("ItemGridState: the item grid view has no GridSelectView");
  Flow()->Broadcast<GridSelectView>(view);
  Flow()->Broadcast<BackEntryPanel>(view->GetComponent<BackEntryPanel>());
  // Reads back what Receive stored, so both broadcasts must have been delivered by this point.
  GridSelectView* grid = m_grid.Get();
  BackEntryPanel* back = m_back.Get();
  if (!grid || !back || !back->Entry()) throw engine::NullReferenceException("ItemGridState: the item grid view has no back panel with its entry");

  stage = co_await ScreenViewExtensions::LoadViewAsync<DisplayStage>(DisplayStage::AssetKey, nullptr, token);
  if (DisplayStage* display = stage.View.Get()) {
    grid->SetViewer(display->Viewer());
    display->Follow(grid->GetComponentInChildren<DisplayArea>(true));
  }

  grid->Bind();
  m_gridSender = MenuCommandSender::Create(grid);
  m_backSender = MenuCommandSender::Create(back);
  MenuItemBuilder<ItemGridState*>::Begin(*back->Entry(), this).OnSubmit([](ItemGridState* s) {
    s->Flow()->ChangeState<ExtrasMenuState>();
    SoundApi::PlaySoundCue(SoundCueNames::Decide);
  });
  const auto confirm = [this](MenuItem* entry) { Confirm(entry); };
  m_registry.Register(
      grid, [this](MenuListView*) { m_grid->MoveUp(m_gridSender, [] {}); }, [this](MenuListView*) { m_grid->MoveDown(m_gridSender, [] {}); },
      [this](MenuListView*) { m_grid->MovePrevious(m_gridSender, [] {}); }, [this](MenuListView*) { m_grid->MoveNext(m_gridSender, [] {}); },
      confirm, [this](MenuItem*) { m_registry.FocusAsync<GridSelectView>().Forget(); }, confirm, [this](MenuItem*) { m_backSender.Submit(); },
      token);
  // The delay is set up before the two panels are awaited, so its half second runs alongside their
  // opening instead of after it.
  m_input = Sequencer::Delay(0.5f).AppendWaitUntil<ItemGridState>(this, &PollInput);

  co_await grid->PlayAsync(false, token);
  co_await back->PlayAsync(false, token);
  m_registry.FocusAsync<GridSelectView>(nullptr, [this] {
    GridSelectView* g = m_grid.Get();
    if (!g) return;
    ItemDataBinding* current = g->CurrentCard() ? g->CurrentCard() : g->FirstUnlocked();
    // Select takes a flat index counted row by row: with 6 columns, row 2 and column 3 give 2 * 6
    // + 3 = 15.
    if (current) MenuCommandSender::Create(g).Select(current->GridRow() * g->ColumnCount() + current->GridColumn());
    m_focused = true;
    m_flag.SetValue(false);
  }).Forget();
  co_await Flow()->WaitWhileRunningAsync(token);
  co_await AwaitViewAsync(grid, false, token);
  co_await AwaitViewAsync(back, false, token);
}

}  // namespace game
