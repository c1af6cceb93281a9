#pragma once
// ExtrasMenuState: the front-end screen that leads to the extras: the item grid, the item viewer and
// the movie replay, and back to the main menu. It shows the extras menu view that the front-end root
// loads and hands on (four entries: item grid, item viewer, movie, back). Up and down move the cursor
// with wrap (Switch cue), confirm submits the current entry, back always submits the back entry
// (Decide cue, front-end result 0, main menu). Input is read from the first frame of a visit, the
// open animation included. Every visit starts on the item grid entry (the close resets the menu).

#include "game/flow/RootFlow.h"
#include "game/framework/IFlowReceiver.h"
#include "game/framework/Sequencer.h"
#include "game/screens/FrontEndViews.h"
#include "game/screens/IFrontEndResultSink.h"

namespace game {

class ExtrasMenuState final : public RootFlowState,
                              public IFlowReceiver<IFrontEndResultSink>,
                              public IFlowReceiver<ExtrasMenuView> {
 public:
  ExtrasMenuState() = default;
  void Receive(IFrontEndResultSink* sink) override { m_sink = sink; }
  void Receive(ExtrasMenuView* view) override { m_view = view ? *view : ExtrasMenuView{}; }
  engine::Task<> RunAsync(engine::CancellationToken token) override;

 private:
  static void Reselect(ExtrasMenuState* self);
  static bool BindInput(ExtrasMenuState* self);
  void ClearResult();
  void Wire(MenuPanel& panel);

  IFrontEndResultSink* m_sink = nullptr;
  ExtrasMenuView m_view;
  SequenceHandle m_sequence;
};

}  // namespace game
