#pragma once
// OptionsScreen: the front-end screen where the player sets the language, the three volume levels
// and, on a PC, the screen mode and the resolution; it always returns to the main menu.
//
// Volume changes are heard and stored (in memory) at once; the language, screen mode and resolution
// are only chosen here and applied when the player leaves keeping the changes (the confirm entry or
// button 5 on the last entry, which is confirm). Leaving through cancel (the cancel entry or button
// 4) puts the volumes back and drops the other choices; leaving without any change also puts the
// volumes back, applies nothing and saves nothing. On the handheld the screen has no display rows
// and never touches the display.
//
// Entries: a change of any row marks the screen changed and plays the switch cue; volume 3 also
// plays the volume check cue. Input, once a frame from the end of the open animation: button 3
// submits the current entry; button 5 selects the last entry and submits it; vertical moves the
// selection (switch cue); horizontal steps the current row's value; button 4 cancels.
//
// The PC layout's screen-mode row follows the real window: at set-up it shows the window's mode
// (storing it in memory when it differs from the saved one), and while the screen is open a
// full-screen toggle made outside the game steps the row (a change like any other).
//
// Applying: the language when it differs from the saved one (awaited), then the display: a new
// screen mode with the size remembered for the old one (now also remembered for the new mode, so
// the next start shows the same size), or a new resolution remembered for the chosen mode; then
// the settings and progress are saved. A cancelled or failed run restores and applies nothing.

#include <array>

#include "engine/core/Vector2.h"
#include "engine/rx/Observable.h"
#include "game/flow/RootFlow.h"
#include "game/framework/IFlowReceiver.h"
#include "game/framework/SequenceHandle.h"
#include "game/ui/OptionsViews.h"

namespace game {

class OptionsScreen final : public RootFlowState, public IFlowReceiver<OptionsView> {
 public:
  void Receive(OptionsView* value) override { m_view = value; }
  engine::Task<> RunAsync(engine::CancellationToken token) override;

  // Cancel: decide cue, changes dropped, back to the main menu.
  void DiscardAndLeave();

  // For tests: what the screen holds.
  bool HasChanges() const noexcept { return m_hasChanges; }
  int PendingLanguage() const noexcept { return m_pendingLanguage; }
  int PendingScreenMode() const noexcept { return m_pendingScreenMode; }
  engine::Vector2 PendingResolution() const noexcept { return m_pendingResolution; }

 private:
  static bool PollInput(OptionsScreen* screen);
  void SetUpEntries(CommonOptionsView& view, bool desktop);
  void SetUpFullScreenEntry(ValueSelectorMenuItem& entry);
  void ConfirmAndLeave();
  void RestoreVolumes();
  engine::Task<> ApplyPendingAsync();
  IMenuView* MenuView() const;

  bool m_hasChanges = false;
  int m_pendingLanguage = 0;
  int m_pendingScreenMode = 0;
  engine::Vector2 m_pendingResolution;
  engine::Ref<OptionsView> m_view;
  engine::Ref<DesktopOptionsView> m_desktopView;
  engine::Ref<CommonOptionsView> m_deckView;
  int m_savedVolume1 = 0, m_savedVolume2 = 0, m_savedVolume3 = 0;
  engine::rx::DisposablePtr m_fullScreenWatch;
  SequenceHandle m_inputSequence;
};

}  // namespace game
