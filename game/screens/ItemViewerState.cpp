/*
 * Connects five panels into one navigable screen and runs a visit to it. RunAsync loads the view,
 * hands its panels round by broadcast, fills the lineup before the grid, and lets RegisterPanels
 * describe what each panel does with a move, a confirm or a back. PollInput feeds the registry,
 * whose handlers either move inside a panel through its command sender or cross to another through
 * FocusAndSelect. Confirms in the lineup and grid end in Pick, and back ends in Leave, which is
 * the way out of the wait in RunAsync.
 */
#include "game/screens/ItemViewerState.h"

#include <vector>

#include "engine/core/Exceptions.h"
#include "game/audio/SoundApi.h"
#include "game/audio/SoundCueNames.h"
#include "game/framework/Sequencer.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/screens/ExtrasMenuState.h"
#include "game/ui/AwaitViewAsync.h"
#include "game/ui/DisplayStage.h"
#include "game/ui/InputBinder.h"
#include "game/ui/MenuItemBuilder.h"
#include "game/ui/MenuViewExtensions.h"
#include "game/ui/PlatformTextTables.h"
#include "game/ui/ScreenViewExtensions.h"

namespace game {
namespace {

void Cue(std::string_view cue) { SoundApi::PlaySoundCue(cue); }

}  // namespace

// Works in two stages: with a pick held, the first call only drops it and the next one leaves. The
// running check comes after that, so a repeated back while the change is under way neither asks
// for a second state change nor saves again. The cue comes before both checks and therefore sounds
// on every call.
void ItemViewerState::Leave() {
  Cue(SoundCueNames::Decide);
  LineupPanel* lineup = m_lineup.Get();
  if (lineup && lineup->Picked()) {
    lineup->SetPicked(nullptr);
    return;
  }
  if (!Flow()->IsRunning()) return;  // already leaving
  Flow()->ChangeState<ExtrasMenuState>();
  if (lineup) lineup->SaveLineup();
}

// Passes the entry's binding on without telling a first pick from a second; that distinction lies
// with SetPicked.
void ItemViewerState::Pick(MenuItem* entry) {
  LineupPanel* lineup = m_lineup.Get();
  if (lineup && entry) lineup->SetPicked(entry->GetComponent<ItemDataBinding>());
}

// Moves the focus to another panel and selects a cell there once the focus has arrived. The column
// is worked out at once, while the panel being left still has its selection, and an empty function
// means column 0. The later callback holds a Ref and not a bare pointer, so it does nothing if the
// panel has gone by then. A null target is ignored.
template <class T>
void ItemViewerState::FocusAndSelect(MenuListView* target, int row, std::function<int()> column) {
  if (!target) return;
  const engine::Ref<MenuListView> ref(target);
  const int c = column ? column() : 0;
  m_registry.FocusAsync<T>(target, [ref, row, c] {
    if (MenuListView* t = ref.Get()) t->SelectCell(row, c);
  }).Forget();
}

// Polled as the condition of m_input; true ends the wait once the flow has stopped running.
bool ItemViewerState::PollInput(ItemViewerState* self) {
  InteractionRegistry* registry = &self->m_registry;
  InputBinder<ItemViewerState*>::Create(self->Context()->GetActions(), self)
      .OnAxis2PositiveRepeat([registry](ItemViewerState*) { registry->MoveUp(); })
      .OnAxis2NegativeRepeat([registry](ItemViewerState*) { registry->MoveDown(); })
      .OnAxis1NegativeRepeat([registry](ItemViewerState*) { registry->MoveLeft(); })
      .OnAxis1PositiveRepeat([registry](ItemViewerState*) { registry->MoveRight(); })
      .OnButton3([registry](ItemViewerState*) { registry->SubmitCurrent(); })
      .OnButton4([registry](ItemViewerState*) { registry->CancelCurrent(); });
  return !self->Flow()->IsRunning();
}

// Registers each panel with its moves, confirm and back. The function given to a panel's move is
// where a crossing to a neighbour is written, and an empty one means there is none on that side.
// Presets and back sit side by side, with the lineup, the grid and the sort entry below them in
// that order. The lambdas keep bare panel pointers, so the registry has to be cleared before the
// view is released.
void ItemViewerState::RegisterPanels(engine::CancellationToken token) {
  BackEntryPanel* back = m_back.Get();
  LineupPanel* lineup = m_lineup.Get();
  GridSelectView* grid = m_grid.Get();
  SortEntryPanel* sort = m_sort.Get();
  ItemRecordPanel* presets = m_presets.Get();
  MasterDataItemList* view = m_view.Get();
  const auto none = [] {};
  const auto leave = [this](MenuItem*) { Leave(); };

  m_registry.Register(
      back, [this, none](MenuListView*) { m_back->MoveUp(m_backSender, none); },
      [this, lineup](MenuListView*) {
        m_back->MoveDown(m_backSender, [this, lineup] { FocusAndSelect<LineupPanel>(lineup, 0, [lineup] { return lineup->LastColumn(); }); });
      },
      [this, presets](MenuListView*) {
        m_back->MovePrevious(m_backSender, [this, presets] {
          // Enters the presets from the right, at the last entry: a Count of 4 gives column 3.
          // Without a list it is column 0.
          FocusAndSelect<ItemRecordPanel>(presets, 0, [presets] { return presets->List() ? presets->List()->Count() - 1 : 0; });
        });
      },
      [this, none](MenuListView*) { m_back->MoveNext(m_backSender, none); }, leave,
      [this, back](MenuItem*) {
        m_registry.FocusAsync<BackEntryPanel>(back).Forget();
        Cue(SoundCueNames::Switch);
      },
      leave, leave, token);

  // Makes a confirm handler for the given panel: the panel's own submit comes first, then the
  // pick. The inner lambda copies the pointer, so it stays usable after this local has gone.
  const auto pick = [this](MenuListView* panel) {
    return [this, panel](MenuItem* entry) {
      MenuViewExtensions::Submit(panel);
      Pick(entry);
    };
  };
  m_registry.Register(
      lineup,
      [this, lineup, presets, view](MenuListView*) {
        m_lineup->MoveUp(m_lineupSender, [this, lineup, presets, view] {
          // FindIndex takes the panel being left and then the one being entered; the way back from
          // the presets swaps the two arguments.
          FocusAndSelect<ItemRecordPanel>(presets, 0, [lineup, presets, view] { return view ? view->FindIndex(lineup, presets) : 0; });
        });
      },
      [this, grid](MenuListView*) {
        m_lineup->MoveDown(m_lineupSender, [this, grid] {
          // With no current item in the grid there is no cell to enter, so the focus stays in the
          // lineup.
          if (!grid->CurrentItem()) return;
          // The column carries over: from lineup column 7 the grid is entered at row 0, column 7.
          const int column = m_lineup->Current() ? m_lineup->Current()->GridColumn() : 0;
          FocusAndSelect<GridSelectView>(grid, 0, [column] { return column; });
        });
      },
      [this, none](MenuListView*) { m_lineup->MovePrevious(m_lineupSender, none); },
      [this, none](MenuListView*) { m_lineup->MoveNext(m_lineupSender, none); }, pick(lineup),
      [this, lineup](MenuItem*) { m_registry.FocusAsync<LineupPanel>(lineup).Forget(); }, pick(lineup), leave, token);

  m_registry.Register(
      grid,
      [this, lineup](MenuListView*) {
        m_grid->MoveUp(m_gridSender, [this, lineup] {
          const int column = m_grid->CurrentColumn();
          FocusAndSelect<LineupPanel>(lineup, 0, [column] { return column; });
        });
      },
      [this, sort](MenuListView*) {
        m_grid->MoveDown(m_gridSender, [this, sort] {
          const int column = m_grid->CurrentColumn();
          FocusAndSelect<SortEntryPanel>(sort, 0, [column] { return column; });
        });
      },
      [this, none](MenuListView*) { m_grid->MovePrevious(m_gridSender, none); },
      [this, none](MenuListView*) { m_grid->MoveNext(m_gridSender, none); }, pick(grid),
      [this, grid](MenuItem*) { m_registry.FocusAsync<GridSelectView>(grid).Forget(); }, pick(grid), leave, token);

  m_registry.Register(
      sort,
      [this, lineup, grid](MenuListView*) {
        m_sort->MoveUp(m_sortSender, [this, lineup, grid] {
          // A grid without a current item is skipped on the way up, and the lineup gets its own
          // current index back. Otherwise the grid is entered from below, at its last row, in the
          // column that matches the sort panel's index.
          if (!grid->CurrentItem()) {
            const int index = lineup->CurrentIndex();
            FocusAndSelect<LineupPanel>(lineup, 0, [index] { return index; });
          } else {
            const int index = m_sort->CurrentIndex();
            FocusAndSelect<GridSelectView>(grid, grid->LastRow(), [index] { return index; });
          }
        });
      },
      [this, none](MenuListView*) { m_sort->MoveDown(m_sortSender, none); },
      [this, none](MenuListView*) { m_sort->MovePrevious(m_sortSender, none); },
      [this, none](MenuListView*) { m_sort->MoveNext(m_sortSender, none); },
      [sort](MenuItem*) { MenuViewExtensions::Submit(sort); }, [this, sort](MenuItem*) { m_registry.FocusAsync<SortEntryPanel>(sort).Forget(); },
      [sort](MenuItem*) { MenuViewExtensions::Submit(sort); }, leave, token);

  m_registry.Register(
      presets, [this, none](MenuListView*) { m_presets->MoveUp(m_presetsSender, none); },
      [this, lineup, presets, view](MenuListView*) {
        m_presets->MoveDown(m_presetsSender, [this, lineup, presets, view] {
          FocusAndSelect<LineupPanel>(lineup, 0, [lineup, presets, view] { return view ? view->FindIndex(presets, lineup) : 0; });
        });
      },
      [this, none](MenuListView*) { m_presets->MovePrevious(m_presetsSender, none); },
      [this, back](MenuListView*) {
        m_presets->MoveNext(m_presetsSender, [this, back] {
          // No cell is selected on this crossing, so it calls FocusAsync directly and plays the
          // Switch cue itself.
          m_registry.FocusAsync<BackEntryPanel>(back).Forget();
          Cue(SoundCueNames::Switch);
        });
      },
      [presets](MenuItem*) { MenuViewExtensions::Submit(presets); },
      [this, presets](MenuItem*) { m_registry.FocusAsync<ItemRecordPanel>(presets).Forget(); },
      [presets](MenuItem*) { MenuViewExtensions::Submit(presets); }, leave, token);
}

engine::Task<> ItemViewerState::RunAsync(engine::CancellationToken token) {
  Flow()->LogState("run");
  LoadedView<MasterDataItemList> loaded = co_await ScreenViewExtensions::LoadViewAsync<MasterDataItemList>(
      PlatformTextTables::FrontEnd().ItemViewerViewKey, AnchorTransform(), token);
  LoadedView<DisplayStage> stage;
  // Takes the visit apart on every exit, including an exception from one of the awaits. Polling
  // stops first, then the registry drops its lambdas and the senders are blanked, and only then
  // are the views they point to released.
  struct Release {
    ItemViewerState* state;
    LoadedView<MasterDataItemList>& view;
    LoadedView<DisplayStage>& stage;
    ~Release() {
      state->m_input.KillAndClear();
      state->m_registry.Clear();
      for (MenuCommandSender* s : {&state->m_backSender, &state->m_gridSender, &state->m_lineupSender, &state->m_sortSender,
                                   &state->m_presetsSender}) {
        *s = MenuCommandSender(nullptr, 0);
      }
      state->m_focused = false;
      view.ReleaseView();
      stage.ReleaseView();
    }
  } release{this, loaded, stage};
  MasterDataItemList* view = loaded.View.Get();
  if (!view) throw engine::NullReferenceException("ItemViewerState: the item viewer view has no MasterDataItemList");
  // Receive stores these in the state's fields, and the null check below reads them from there. An
  // absent panel therefore shows up as a null field.
  Flow()->Broadcast<MasterDataItemList>(view);
  Flow()->Broadcast<GridSelectView>(view->m_grid.Get());
  Flow()->Broadcast<LineupPanel>(view->m_lineup.Get());
  Flow()->Broadcast<BackEntryPanel>(view->m_back.Get());
  Flow()->Broadcast<SortEntryPanel>(view->m_sort.Get());
  Flow()->Broadcast<ItemRecordPanel>(view->m_presets.Get());
  GridSelectView* grid = m_grid.Get();
  LineupPanel* lineup = m_lineup.Get();
  BackEntryPanel* back = m_back.Get();
  SortEntryPanel* sort = m_sort.Get();
  ItemRecordPanel* presets = m_presets.Get();
  // The sort entry is required because a handler is bound to it unconditionally; the back entry
  // may be missing and is tested where it is bound.
  if (!grid || !lineup || !back || !sort || !presets || !sort->Entry()) {
    throw engine::NullReferenceException("ItemViewerState: the item viewer view lacks one of its five panels");
  }

  stage = co_await ScreenViewExtensions::LoadViewAsync<DisplayStage>(DisplayStage::AssetKey, nullptr, token);
  if (DisplayStage* display = stage.View.Get()) {
    grid->SetViewer(display->Viewer());
    lineup->m_viewer = engine::Ref<DisplayObjectViewer>(display->Viewer());
    display->Follow(view->GetComponentInChildren<DisplayArea>(true));
  }

  // Build comes before LineupIds is read, since those Ids decide what the grid leaves out.
  lineup->Build();
  m_lineupSender = MenuCommandSender::Create(lineup);
  std::vector<const ObjectMaster*> leaveOut;
  const auto& rows = MasterDataStore::ObjectTable().Rows();
  for (const int row : lineup->LineupIds()) {
    // A lineup Id is used as a row index in the object table. With 40 rows, 39 is taken while -1
    // and 40 are passed over, so an unfilled or outdated slot hides nothing from the grid.
    if (row >= 0 && row < static_cast<int>(rows.size())) leaveOut.push_back(rows[static_cast<size_t>(row)].get());
  }
  // The list is a local of the coroutine, so its address stays valid for as long as the screen
  // waits below.
  grid->Bind(&leaveOut);
  m_gridSender = MenuCommandSender::Create(grid);
  m_backSender = MenuCommandSender::Create(back);
  m_sortSender = MenuCommandSender::Create(sort);
  m_presetsSender = MenuCommandSender::Create(presets);

  MenuItemBuilder<ItemViewerState*>::Begin(*sort->Entry(), this)
      .OnSubmit([](ItemViewerState*) { Cue(SoundCueNames::Select); })
      .OnSubmit([](ItemViewerState* s) {
        // The pick goes before the refresh, so none made under the old order carries over into the
        // new one.
        s->m_lineup->SetPicked(nullptr);
        s->m_grid->Refresh();
      });
  if (ButtonMenuItem* entry = back->Entry()) {
    // The on-screen close button submits the back entry.
    MenuItemBuilder<ItemViewerState*>::Begin(*entry, this).OnSubmit([](ItemViewerState* s) { s->Leave(); });
  }
  RegisterPanels(token);
  co_await presets->InitializeAsync(m_registry, token);
  // Polling starts only after all five panels are registered and the presets are initialized, so
  // the first press already finds its handlers.
  m_input = Sequencer::WaitUntil<ItemViewerState>(this, &PollInput);

  // The panels open one after another, each awaited, while input is already being polled.
  for (MenuListView* panel : std::initializer_list<MenuListView*>{grid, back, lineup, sort, presets}) co_await panel->PlayAsync(false, token);
  m_registry.FocusAsync<LineupPanel>(nullptr, [this] {
    m_focused = true;
    m_flag.SetValue(false);
  }).Forget();
  co_await Flow()->WaitWhileRunningAsync(token);
  for (MenuListView* panel : std::initializer_list<MenuListView*>{grid, lineup, back, sort}) co_await AwaitViewAsync(panel, false, token);
  // The presets close last, after the other four panels.
  co_await presets->PlayAsync(false, token);
}

}  // namespace game
