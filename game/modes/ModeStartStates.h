#pragma once
// The first state of each mode's sub-flow: the mode's start screen (a DualMenuView with its first
// list active). Starting (button 5 or 3, or an entry of either list) plays the Enter cue and changes
// the mode's sub-flow to its play session; going back (button 4 or the back entry) plays the Decide
// cue and finishes the sub-flow, so the session root returns to the front end. Every run sets stage
// code 17 first. In mode B buttons 3 and 5 also submit the current entry before starting.
//   ModeAStartState  view ModeA().ModeAStartViewKey, starts ModeAPlaySessionState
//   ModeBStartState  view ModeB().ModeBStartViewKey, starts ModeBPlaySessionState

#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "game/flow/RootFlow.h"
#include "game/framework/IFlowReceiver.h"
#include "game/framework/SequenceHandle.h"
#include "game/presentation/SceneProviderA.h"
#include "game/ui/MenuCommandSender.h"

namespace game {

class ModeStartState : public RootFlowState, public IFlowReceiver<SceneProviderA> {
 public:
  // The stage code every start screen sets.
  static constexpr int32_t StageCode = 17;

  void Receive(SceneProviderA* anchor) override { m_viewAnchor = anchor; }
  engine::Task<> RunAsync(engine::CancellationToken token) override;

  // Submit on the sender, the Enter cue, the change to the mode's play session.
  void Start();
  // The Decide cue, then the sub-flow finishes.
  void Back();
  // The per-frame input step; true once the flow no longer runs.
  static bool PollInput(ModeStartState* self);

  // The sender of the current run (none before the first).
  MenuCommandSender* Sender() { return m_sender ? &*m_sender : nullptr; }
  SceneProviderA* ViewAnchor() const noexcept { return m_viewAnchor.Get(); }

 protected:
  virtual std::string ViewKey() const = 0;
  virtual void RequestPlaySession() = 0;
  // Mode B: buttons 3 and 5 submit through an input binder before they start.
  virtual bool BindsSubmitButtons() const { return false; }

 private:
  std::optional<MenuCommandSender> m_sender;
  engine::Ref<SceneProviderA> m_viewAnchor;
};

class ModeAStartState final : public ModeStartState {
 protected:
  std::string ViewKey() const override;
  void RequestPlaySession() override;
};

class ModeBStartState final : public ModeStartState {
 protected:
  std::string ViewKey() const override;
  void RequestPlaySession() override;
  bool BindsSubmitButtons() const override { return true; }
};

}  // namespace game
