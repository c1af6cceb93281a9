#pragma once
// ItemViewerState: the front-end screen in which the player edits the lineup (which object stands
// for each of the eleven kinds). The lineup row holds the saved lineup; the grid below it every
// other shown object. Picking a cell and then a second one swaps their objects (the same cell twice
// drops the pick; a locked object cannot be picked). The presets panel stores and loads lineup
// slots and applies object sets; the sort entry re-sorts the grid. The selected object stands as a
// 3D display copy with its data.
//
// Input through the state's interaction registry, from the first frame: the pad and arrows move with
// hold-to-repeat inside the focused panel and, past its edge, to the neighbouring panel; confirm
// submits; back (from any panel) first drops a pick and otherwise leaves for the extras menu,
// saving the lineup. Each visit loads the view anew and ends by clearing the registry.

#include "engine/core/Ref.h"
#include "game/flow/RootFlow.h"
#include "game/flow/ScreenAnchor.h"
#include "game/framework/IFlowReceiver.h"
#include "game/framework/ObservableFlag.h"
#include "game/framework/SequenceHandle.h"
#include "game/ui/InteractionRegistry.h"
#include "game/ui/MasterDataItemList.h"
#include "game/ui/MenuCommandSender.h"

namespace game {

class ItemViewerState final : public RootFlowState,
                              public ScreenAnchor,
                              public IFlowReceiver<MasterDataItemList>,
                              public IFlowReceiver<GridSelectView>,
                              public IFlowReceiver<LineupPanel>,
                              public IFlowReceiver<BackEntryPanel>,
                              public IFlowReceiver<SortEntryPanel>,
                              public IFlowReceiver<ItemRecordPanel> {
 public:
  ItemViewerState() = default;
  void Receive(MasterDataItemList* view) override { m_view = engine::Ref<MasterDataItemList>(view); }
  void Receive(GridSelectView* grid) override { m_grid = engine::Ref<GridSelectView>(grid); }
  void Receive(LineupPanel* lineup) override { m_lineup = engine::Ref<LineupPanel>(lineup); }
  void Receive(BackEntryPanel* back) override { m_back = engine::Ref<BackEntryPanel>(back); }
  void Receive(SortEntryPanel* sort) override { m_sort = engine::Ref<SortEntryPanel>(sort); }
  void Receive(ItemRecordPanel* presets) override { m_presets = engine::Ref<ItemRecordPanel>(presets); }
  engine::Task<> RunAsync(engine::CancellationToken token) override;

  // Back: drops a pick; without one, leaves for the extras menu and saves the lineup.
  void Leave();

  // For tests: what the current visit holds.
  MasterDataItemList* View() const noexcept { return m_view.Get(); }
  GridSelectView* Grid() const noexcept { return m_grid.Get(); }
  LineupPanel* Lineup() const noexcept { return m_lineup.Get(); }
  ItemRecordPanel* Presets() const noexcept { return m_presets.Get(); }
  InteractionRegistry& Registry() noexcept { return m_registry; }
  bool Focused() const noexcept { return m_focused; }

 private:
  static bool PollInput(ItemViewerState* self);
  void RegisterPanels(engine::CancellationToken token);
  void Pick(MenuItem* entry);
  template <class T>
  void FocusAndSelect(MenuListView* target, int row, std::function<int()> column);

  engine::Ref<MasterDataItemList> m_view;
  engine::Ref<BackEntryPanel> m_back;
  engine::Ref<GridSelectView> m_grid;
  engine::Ref<LineupPanel> m_lineup;
  engine::Ref<SortEntryPanel> m_sort;
  engine::Ref<ItemRecordPanel> m_presets;
  MenuCommandSender m_backSender{nullptr, 0};
  MenuCommandSender m_gridSender{nullptr, 0};
  MenuCommandSender m_lineupSender{nullptr, 0};
  MenuCommandSender m_sortSender{nullptr, 0};
  MenuCommandSender m_presetsSender{nullptr, 0};
  InteractionRegistry m_registry;
  ObservableFlag m_flag;
  SequenceHandle m_input;
  bool m_focused = false;
};

}  // namespace game
