#pragma once
// ItemGridState: the front-end screen that shows the player's collection in the item grid: the
// selected object stands as a 3D display copy beside the grid with its data in the detail card;
// confirming a cell plays the object's voice cue and its display animation. The back entry or the
// back button returns to the extras menu (Decide cue after the change is asked for). The screen
// writes nothing to the saved data.
//
// Each visit loads the grid view and the display stage anew, hands the grid and its back panel on
// to the front-end flow, binds the grid, and routes the input through the state's interaction
// registry (the grid its only target). Input counts from 0.5 s into the visit: the pad and arrows
// move with hold-to-repeat (at the press, after 0.25 s every 0.1 s), confirm confirms the current
// cell, back submits the back entry. The visit ends by clearing the registry, so the next visit
// starts with an empty one.

#include "engine/core/Ref.h"
#include "game/flow/RootFlow.h"
#include "game/flow/ScreenAnchor.h"
#include "game/framework/IFlowReceiver.h"
#include "game/framework/ObservableFlag.h"
#include "game/framework/SequenceHandle.h"
#include "game/ui/EntryPanels.h"
#include "game/ui/GridSelectView.h"
#include "game/ui/InteractionRegistry.h"
#include "game/ui/MenuCommandSender.h"

namespace game {

class ItemGridState final : public RootFlowState,
                            public ScreenAnchor,
                            public IFlowReceiver<GridSelectView>,
                            public IFlowReceiver<BackEntryPanel> {
 public:
  ItemGridState() = default;
  void Receive(GridSelectView* grid) override { m_grid = engine::Ref<GridSelectView>(grid); }
  void Receive(BackEntryPanel* back) override { m_back = engine::Ref<BackEntryPanel>(back); }
  engine::Task<> RunAsync(engine::CancellationToken token) override;

  // For tests: what the current visit holds.
  GridSelectView* Grid() const noexcept { return m_grid.Get(); }
  BackEntryPanel* Back() const noexcept { return m_back.Get(); }
  const InteractionRegistry& Registry() const noexcept { return m_registry; }
  bool Focused() const noexcept { return m_focused; }

 private:
  static bool PollInput(ItemGridState* self);
  void Confirm(MenuItem* entry);

  engine::Ref<GridSelectView> m_grid;
  engine::Ref<BackEntryPanel> m_back;
  MenuCommandSender m_gridSender{nullptr, 0};
  MenuCommandSender m_backSender{nullptr, 0};
  InteractionRegistry m_registry;
  ObservableFlag m_flag;
  SequenceHandle m_input;
  bool m_focused = false;
};

}  // namespace game
