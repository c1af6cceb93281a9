#pragma once
// ModeSelectState: the mode selection, on the shared mode-selection view that the front-end root
// hands on. When the master data's mode-B switch is off (or has no row: a warning), it sets the
// front-end result 1 and finishes the front end at once, showing nothing. Otherwise it opens the
// view (PanelOpen cue) with four entries:
//   mode A   Enter cue, result 1, finish the front end
//   mode B   Enter cue, result 2, finish the front end
//   back (twice)  Decide cue, result 0, the main menu
// Input each frame (from the frame after the open and the reselect): confirm submits the current
// entry, the vertical axis moves (Switch cue, wrapping; positive: previous), cancel submits the
// fourth entry. The view closes once the state changed; it belongs to the root and is not released.

#include <string_view>

#include "game/flow/RootFlow.h"
#include "game/framework/IFlowReceiver.h"
#include "game/screens/FrontEndViews.h"
#include "game/screens/IFrontEndResultSink.h"

namespace game {

class ModeSelectState final : public RootFlowState,
                              public IFlowReceiver<IFrontEndResultSink>,
                              public IFlowReceiver<ModeSelectView> {
 public:
  // The master data's switch of mode B.
  static constexpr std::string_view ModeBSwitchId = "mode_b";

  void Receive(IFrontEndResultSink* sink) override { m_sink = sink; }
  void Receive(ModeSelectView* view) override { m_view = view ? view->Panel : nullptr; }
  engine::Task<> RunAsync(engine::CancellationToken token) override;

  // Whether the mode-B switch is on; a missing row counts as off, with a warning.
  static bool IsModeBEnabled();

 private:
  static bool CheckInput(ModeSelectState* self);
  void Choose(int result);

  IFrontEndResultSink* m_sink = nullptr;
  engine::Ref<MenuPanel> m_view;
};

}  // namespace game
