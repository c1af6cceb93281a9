#pragma once
// QuitConfirmState: asks whether to quit, on its own view (MenuPageC) loaded under the screen anchor
// (PanelOpen cue, open animation). Two choices: confirm sets the front-end result 3 and finishes the
// front end (the game then quits); cancel selects the second choice, plays Decide and returns to the
// main menu. Input each frame: the horizontal axis moves (Switch cue, wrapping); cancel and the second
// cancel button (buttons 4, 5) always cancel; confirm answers by the cursor (0 quit, 1 cancel); a
// choice submitted on the view itself answers by that choice. The view closes once the state changed
// and is released on every way out.

#include "game/flow/RootFlow.h"
#include "game/flow/ScreenAnchor.h"
#include "game/framework/IFlowReceiver.h"
#include "game/framework/SequenceHandle.h"
#include "game/screens/IFrontEndResultSink.h"
#include "game/ui/MenuCommandSender.h"

namespace game {

class QuitConfirmState final : public RootFlowState, public ScreenAnchor, public IFlowReceiver<IFrontEndResultSink> {
 public:
  void Receive(IFrontEndResultSink* sink) override { m_sink = sink; }
  engine::Task<> RunAsync(engine::CancellationToken token) override;

  void Confirm();
  void Cancel();
  const MenuCommandSender& Sender() const noexcept { return m_sender; }

 private:
  static bool CheckInput(QuitConfirmState* self);

  MenuCommandSender m_sender{nullptr, 0};
  IFrontEndResultSink* m_sink = nullptr;
  SequenceHandle m_input;
};

}  // namespace game
