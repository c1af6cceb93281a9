/*
 * Builds the rows of the options view, collects the player's choices and settles them after the
 * view has closed. Row callbacks write volumes straight to the save manager and the sound system,
 * while language, screen mode and resolution wait in pending members for ApplyPendingAsync. The
 * paths meet in m_hasChanges: rows raise it, the cancel paths clear it, and RunAsync reads it
 * after the close animation to choose between restoring and applying. The pending values and the
 * saved volumes must therefore be filled before polling starts.
 */
#include "game/screens/OptionsScreen.h"

#include <exception>

#include "engine/core/Exceptions.h"
#include "engine/render/Screen.h"
#include "engine/rx/Sources.h"
#include "game/audio/SoundApi.h"
#include "game/audio/SoundCueNames.h"
#include "game/audio/VolumeSteps.h"
#include "game/framework/Sequencer.h"
#include "game/gameplay/FloatTableLookup.h"
#include "game/screens/MainMenuState.h"
#include "game/services/language/GameLanguage.h"
#include "game/services/language/LanguageManager.h"
#include "game/services/save/SaveManager.h"
#include "game/ui/AwaitViewAsync.h"
#include "game/ui/InputBinder.h"
#include "game/ui/MenuItemBuilder.h"
#include "game/ui/MenuViewExtensions.h"
#include "game/ui/StorePlatform.h"

namespace game {
namespace {

using Builder = MenuItemBuilder<OptionsScreen*>;

void PlayCue(std::string_view cue) { SoundApi::PlaySoundCue(cue); }

// Turns a selector index into a volume level; an index outside the table gives level 0 instead of
// reading past its end.
int LevelAt(int index) {
  return index >= 0 && index < static_cast<int>(VolumeSteps::Levels.size()) ? VolumeSteps::Levels[static_cast<size_t>(index)] : 0;
}

// The engine's vector equality: squared distance below 1e-10.
bool SameResolution(engine::Vector2 a, engine::Vector2 b) {
  // Sizes one pixel apart, such as 1920x1080 and 1920x1081, give a squared distance of 1, far
  // above the limit, so only float noise counts as equal.
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy < 9.99999944e-11f;
}

// Mode 0 is full screen and any other value a window. The casts cut off fractions, so 1279.9 would
// become 1279.
void ApplyResolution(engine::Vector2 size, int mode) {
  engine::Screen::SetResolution(static_cast<int>(size.x), static_cast<int>(size.y), mode == 0);
}

// Stops the set-up with an exception that names the absent row, before a null entry can be bound.
template <class T>
T& Required(T* entry, const char* what) {
  if (!entry) throw engine::NullReferenceException(std::string("The options view has no ") + what + " entry.");
  return *entry;
}

}  // namespace

IMenuView* OptionsScreen::MenuView() const { return m_view.Get(); }

engine::Task<> OptionsScreen::RunAsync(engine::CancellationToken token) {
  SaveManager& save = SaveManager::Instance();
  std::exception_ptr failure;
  try {
    OptionsView* view = m_view.Get();
    if (!view) throw engine::NullReferenceException("The options screen has no view.");
    if (StorePlatform::IsHandheld()) {
      m_deckView = dynamic_cast<CommonOptionsView*>(view);
      // Pending values start as copies of the saved ones, so a row the player never touches
      // compares equal in ApplyPendingAsync and changes nothing.
      m_pendingLanguage = save.GetLanguage();
      if (!m_deckView) throw engine::NullReferenceException("The options view is not the handheld layout.");
      SetUpEntries(*m_deckView, false);
    } else {
      DesktopOptionsView* desktop = dynamic_cast<DesktopOptionsView*>(view);
      m_desktopView = desktop;
      m_pendingLanguage = save.GetLanguage();
      // Has to precede SetUpEntries, which replaces this value when the window's real mode differs
      // from the saved one.
      m_pendingScreenMode = save.GetScreenModeIndex();
      if (!desktop) throw engine::NullReferenceException("The options view is not the PC layout.");
      SetUpEntries(*desktop, true);
    }
    // These are the levels RestoreVolumes puts back, so they are taken before polling lets the
    // player move a volume row.
    m_savedVolume1 = save.GetVolumeLevel1();
    m_savedVolume2 = save.GetVolumeLevel2();
    m_savedVolume3 = save.GetVolumeLevel3();

    PlayCue(SoundCueNames::PanelOpen);
    co_await AwaitViewAsync(view, true, token);
    m_inputSequence = Sequencer::WaitUntil<OptionsScreen>(this, &OptionsScreen::PollInput);
    co_await Flow()->WaitWhileRunningAsync(token);
    // The watch ends before the close animation, so a window change during it can no longer step
    // the row and raise m_hasChanges.
    if (!StorePlatform::IsHandheld() && m_fullScreenWatch) {
      m_fullScreenWatch->Dispose();
      m_fullScreenWatch.reset();
    }
    PlayCue(SoundCueNames::PanelClose);
    co_await view->PlayAsync(false, token);
    // The flag alone decides. If volume 1 goes from level 5 to 7 and the player cancels, the flag
    // is clear and 5 comes back; if nothing moved, the same levels are simply written again.
    if (!m_hasChanges) {
      RestoreVolumes();
    } else {
      m_hasChanges = false;
      // Awaited before the save, because this call is what writes the language and display choices
      // into the save manager.
      co_await ApplyPendingAsync();
      save.Save();
    }
  } catch (...) {
    // Kept rather than thrown at once, so that success and failure share the clean-up below before
    // the error goes on to the caller.
    failure = std::current_exception();
  }
  m_inputSequence.KillAndClear();
  // Matters when an exception skipped the disposal above; after a normal run the pointer is
  // already empty.
  if (m_fullScreenWatch) {
    m_fullScreenWatch->Dispose();
    m_fullScreenWatch.reset();
  }
  if (failure) {
    m_hasChanges = false;  // the next visit starts unchanged
    std::rethrow_exception(failure);
  }
}

// The desktop flag promises that the view really is a DesktopOptionsView, which the static_cast
// below depends on. RunAsync passes true only after its dynamic_cast has succeeded.
void OptionsScreen::SetUpEntries(CommonOptionsView& view, bool desktop) {
  SaveManager& save = SaveManager::Instance();
  Builder::BeginSelector(Required(view.LanguageEntry(), "language"), this, save.GetLanguage())
      .OnValueChanged([](OptionsScreen* s, int) { s->m_hasChanges = true; })
      .OnValueChanged([](OptionsScreen*, int) { PlayCue(SoundCueNames::Switch); })
      .OnValueChanged([](OptionsScreen* s, int index) { s->m_pendingLanguage = index; });
  // The row works with positions and the save manager with levels: IndexOf converts on the way in
  // and LevelAt on the way back.
  Builder::BeginSelector(Required(view.Volume1Entry(), "volume 1"), this, VolumeSteps::IndexOf(save.GetVolumeLevel1()))
      .OnValueChanged([](OptionsScreen* s, int) { s->m_hasChanges = true; })
      .OnValueChanged([](OptionsScreen*, int) { PlayCue(SoundCueNames::Switch); })
      .OnValueChanged([](OptionsScreen*, int index) {
        SaveManager::Instance().SetVolumeLevel1(LevelAt(index));
        SoundApi::SetVolume1(SaveManager::LevelToVolume(SaveManager::Instance().GetVolumeLevel1()));
      });
  Builder::BeginSelector(Required(view.Volume2Entry(), "volume 2"), this, VolumeSteps::IndexOf(save.GetVolumeLevel2()))
      .OnValueChanged([](OptionsScreen* s, int) { s->m_hasChanges = true; })
      .OnValueChanged([](OptionsScreen*, int) { PlayCue(SoundCueNames::Switch); })
      .OnValueChanged([](OptionsScreen*, int index) {
        SaveManager::Instance().SetVolumeLevel2(LevelAt(index));
        SoundApi::SetVolume2(SaveManager::LevelToVolume(SaveManager::Instance().GetVolumeLevel2()));
      });
  Builder::BeginSelector(Required(view.Volume3Entry(), "volume 3"), this, VolumeSteps::IndexOf(save.GetVolumeLevel3()))
      .OnValueChanged([](OptionsScreen* s, int) { s->m_hasChanges = true; })
      .OnValueChanged([](OptionsScreen*, int) { PlayCue(SoundCueNames::Switch); })
      .OnValueChanged([](OptionsScreen*, int) { SoundApi::PlaySecondaryCue(SoundCueNames::VolumeCheck); })
      .OnValueChanged([](OptionsScreen*, int index) {
        SaveManager::Instance().SetVolumeLevel3(LevelAt(index));
        SoundApi::SetVolume3(SaveManager::LevelToVolume(SaveManager::Instance().GetVolumeLevel3()));
      });
  if (desktop) {
    auto& desktopView = static_cast<DesktopOptionsView&>(view);
    SetUpFullScreenEntry(Required(desktopView.FullScreenEntry(), "screen mode"));
    // Read after the screen-mode row settled the mode, so a confirm that changed nothing else keeps
    // the size the window has.
    const int mode = save.GetScreenModeIndex();
    // Slot 1 holds the windowed size and slot 0 the full-screen size; a mode other than 1 reads
    // slot 0.
    const engine::Vector2 remembered = save.GetScreenSizes()[static_cast<size_t>(mode == 1 ? 1 : 0)];
    // Keeps the exact remembered size, whichever position the lookup by width shows, so an
    // untouched row later compares equal to the stored size.
    m_pendingResolution = remembered;
    Builder::BeginSelector(Required(desktopView.ResolutionEntry(), "resolution"), this, FloatTableLookup::IndexOf(remembered.x))
        .OnValueChanged([](OptionsScreen* s, int) { s->m_hasChanges = true; })
        .OnValueChanged([](OptionsScreen*, int) { PlayCue(SoundCueNames::Switch); })
        .OnValueChanged([](OptionsScreen* s, int index) {
          // An index outside the table leaves the previous choice in place.
          const auto& table = FloatTableLookup::Entries();
          if (index >= 0 && index < static_cast<int>(table.size())) s->m_pendingResolution = table[static_cast<size_t>(index)];
        });
  }
  // Confirm only leaves the screen; with m_hasChanges untouched, RunAsync does the applying and
  // saving.
  Builder::Begin(Required(view.ConfirmEntry(), "confirm"), this)
      .OnSubmit([](OptionsScreen*) { PlayCue(SoundCueNames::Select); })
      .OnSubmit([](OptionsScreen* s) { s->Flow()->ChangeState<MainMenuState>(); });
  Builder::Begin(Required(view.CancelEntry(), "cancel"), this)
      .OnSubmit([](OptionsScreen*) { PlayCue(SoundCueNames::Decide); })
      .OnSubmit([](OptionsScreen* s) { s->m_hasChanges = false; })
      .OnSubmit([](OptionsScreen* s) { s->Flow()->ChangeState<MainMenuState>(); });
}

void OptionsScreen::SetUpFullScreenEntry(ValueSelectorMenuItem& entry) {
  SaveManager& save = SaveManager::Instance();
  const int mode = engine::Screen::FullScreen() ? 0 : 1;
  // If the saved mode is 0 but the game runs in a window, saved and pending both become 1, so the
  // correction itself is not taken for a player's change.
  if (mode != save.GetScreenModeIndex()) {
    m_pendingScreenMode = mode;
    save.SetScreenModeIndex(mode);
  }
  // The member holds one subscription, so an earlier one must end before it is replaced, or two
  // watches would step the row.
  if (m_fullScreenWatch) m_fullScreenWatch->Dispose();
  // Held through a Ref so that the frame callback can check that the row still exists before
  // stepping it.
  engine::Ref<ValueSelectorMenuItem> watched(&entry);
  auto previous = std::make_shared<int>(-1);  // -1: nothing seen yet, so the first value is skipped
  m_fullScreenWatch = engine::rx::EveryUpdate().Subscribe([watched, previous](const long&) {
    const int now = engine::Screen::FullScreen() ? 1 : 0;
    const int before = *previous;
    *previous = now;
    if (before < 0 || before == now) return;
    // The watch counts full screen as 1, while the row has it at position 0. Leaving full screen
    // gives now 0 and a step of +1, from row 0 to 1; entering it steps back by -1.
    if (ValueSelectorMenuItem* row = watched.Get()) row->ChangeValue(0, now == 1 ? -1 : 1);
  });
  Builder::BeginSelector(entry, this, save.GetScreenModeIndex())
      .OnValueChanged([](OptionsScreen* s, int) { s->m_hasChanges = true; })
      .OnValueChanged([](OptionsScreen*, int) { PlayCue(SoundCueNames::Switch); })
      .OnValueChanged([](OptionsScreen* s, int index) { s->m_pendingScreenMode = index; });
}

// Serves as the wait condition of the input sequence: each call handles the input, and a true
// result ends the polling. A missing context skips the input but not the flow check.
bool OptionsScreen::PollInput(OptionsScreen* screen) {
  const IFlowContext* context = screen->Context();
  if (context) {
    InputBinder<OptionsScreen*>::Create(context->GetActions(), screen)
        .OnButton3([](OptionsScreen* s) { MenuViewExtensions::Submit(s->MenuView()); })
        .OnButton5([](OptionsScreen* s) { MenuViewExtensions::SelectLastAndSubmit(s->MenuView()); })
        .OnAxis2Any([](OptionsScreen*) { PlayCue(SoundCueNames::Switch); })
        .OnAxis2Positive([](OptionsScreen* s) { MenuViewExtensions::SelectPrevious(s->MenuView()); })
        .OnAxis2Negative([](OptionsScreen* s) { MenuViewExtensions::SelectNext(s->MenuView()); })
        .OnAxis1Negative([](OptionsScreen* s) { MenuViewExtensions::ChangeValue(s->MenuView(), 0, -1); })
        .OnAxis1Positive([](OptionsScreen* s) { MenuViewExtensions::ChangeValue(s->MenuView(), 0, 1); })
        .OnButton4([](OptionsScreen* s) { s->DiscardAndLeave(); });
  }
  RootFlow* flow = screen->Flow();
  return !flow || !flow->IsRunning();
}

// Does the cancel entry's work without going through the view, so it does not depend on the
// selected row. The volumes return later, when RunAsync finds the flag clear.
void OptionsScreen::DiscardAndLeave() {
  PlayCue(SoundCueNames::Decide);
  m_hasChanges = false;
  Flow()->ChangeState<MainMenuState>();
}

// Rows change both the stored level and the volume being heard, so both are put back for each of
// the three.
void OptionsScreen::RestoreVolumes() {
  SaveManager& save = SaveManager::Instance();
  save.SetVolumeLevel1(m_savedVolume1);
  SoundApi::SetVolume1(SaveManager::LevelToVolume(save.GetVolumeLevel1()));
  save.SetVolumeLevel2(m_savedVolume2);
  SoundApi::SetVolume2(SaveManager::LevelToVolume(save.GetVolumeLevel2()));
  save.SetVolumeLevel3(m_savedVolume3);
  SoundApi::SetVolume3(SaveManager::LevelToVolume(save.GetVolumeLevel3()));
}

engine::Task<> OptionsScreen::ApplyPendingAsync() {
  SaveManager& save = SaveManager::Instance();
  if (save.GetLanguage() != m_pendingLanguage) {
    // If the language change throws, the saved language keeps its old value, and the display steps
    // and the save are not reached.
    co_await LanguageManager::Instance().ChangeLanguageAsync(GameLanguageName(m_pendingLanguage));
    save.SetLanguage(m_pendingLanguage);
  }
  // The handheld set-up never fills m_pendingResolution, so the display part must not run there.
  if (StorePlatform::IsHandheld()) co_return;
  auto& sizes = save.GetScreenSizes();
  int mode = save.GetScreenModeIndex() == 1 ? 1 : 0;
  // Read under the old mode and copied, because both the mode and the array may change below.
  const engine::Vector2 stored = sizes[static_cast<size_t>(mode)];
  bool changed = false;
  if (mode != m_pendingScreenMode) {
    save.SetScreenModeIndex(m_pendingScreenMode);
    mode = m_pendingScreenMode == 1 ? 1 : 0;
    changed = true;
  }
  // With 1920x1080 stored for full screen, choosing only windowed mode leaves the resolution
  // equal; slot 1 then takes 1920x1080 and the window is set to it.
  if (SameResolution(stored, m_pendingResolution)) {
    if (changed) {
      sizes[static_cast<size_t>(mode)] = stored;  // the size shown now is the one the next start uses
      ApplyResolution(stored, mode);
    }
  } else {
    // Here mode is already the new one: choosing windowed and 1280x720 together fills slot 1 and
    // leaves the full-screen size in slot 0 alone.
    sizes[static_cast<size_t>(mode)] = m_pendingResolution;
    ApplyResolution(m_pendingResolution, mode);
  }
}

}  // namespace game
