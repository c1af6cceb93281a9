#pragma once
// The addressable keys of the screens' view prefabs, in five tables made once, on first use (the
// handheld test runs then, so a table never changes afterwards). A few keys differ on the store's
// handheld: they start with a handheld-only prefix so that it loads views with their own layout.
// Without an initialised store client the tables are the PC's.
//   Front end: key 5 (options) = DeckPrefixB + its key.
//   Modes: key 0 is the mode's folder; keys 1 and 2 (start view, session user interface) =
//   DeckPrefix + common prefix + folder + "/Start" (the same text); the others common prefix +
//   folder + a fixed name. Mode A's key k (k >= 3) and mode B's key k + 1 name the same kind of view.

#include <string>

namespace game::PlatformTextTables {

// "handheld/" and "handheld-layout/" on the handheld; "" on a PC.
const std::string& DeckPrefix();
const std::string& DeckPrefixB();

struct DialogViewKeys {
  std::string ChoiceDialogViewKey;  // 0: the choice dialog
  std::string LoadingViewKey;       // 1: ranking fetch screen and ranking submission states
};

struct SessionViewKeys {
  std::string ResultViewKey;        // 0: ranking result state
  std::string PlayStartViewKey;     // 1: both mode session roots
  std::string CaptionViewKey;       // 2: both mode session roots
  std::string SessionPanelViewKey;  // 3: both mode session roots
  std::string SelectionViewKey;     // 4: the selection screen
};

struct FrontEndViewKeys {
  std::string SplashViewKey;        // 0
  std::string MainMenuViewKey;      // 1
  std::string RankingViewKey;       // 2
  std::string RankingViewAltKey;    // 3 (when the master data's feature switch is on)
  std::string ModeSelectViewKey;    // 4: front-end root (menu panel)
  std::string OptionsViewKey;       // 5: front-end root (reset menu panel); DeckPrefixB + key
  std::string InfoPagesViewKey;     // 6
  std::string QuitConfirmViewKey;   // 7
  std::string ExtrasMenuViewKey;    // 8: front-end root
  std::string ItemGridViewKey;      // 9
  std::string ItemViewerViewKey;    // 10
  std::string ReservedViewKey11;    // 11: not loaded
  std::string ReservedViewKey12;    // 12: not loaded
  std::string MovieViewKey;         // 13
};

struct ModeAViewKeys {
  std::string ModeAFolder;               // 0
  std::string ModeAStartViewKey;         // 1
  std::string ModeASessionUiKey;         // 2: the information view key of the session user interface
  std::string ModeAHudKey;               // 3
  std::string ModeAOverlayKey;           // 4
  std::string ModeAReservedKey5;         // 5: not loaded
  std::string ModeAReservedKey6;         // 6: not loaded
  std::string ModeARankingBoardViewKey;  // 7
  std::string ModeAContinueViewKey;      // 8
};

struct ModeBViewKeys {
  std::string ModeBFolder;               // 0
  std::string ModeBStartViewKey;         // 1
  std::string ModeBSessionUiKey;         // 2
  std::string AltResultViewKey;          // 3 (mode B only)
  std::string ModeBHudKey;               // 4
  std::string ModeBOverlayKey;           // 5
  std::string ModeBReservedKey6;         // 6: not loaded
  std::string ModeBReservedKey7;         // 7: not loaded
  std::string ModeBRankingBoardViewKey;  // 8
  std::string ModeBContinueViewKey;      // 9
};

const DialogViewKeys& Dialog();
const SessionViewKeys& Session();
const FrontEndViewKeys& FrontEnd();
const ModeAViewKeys& ModeA();
const ModeBViewKeys& ModeB();

}  // namespace game::PlatformTextTables
