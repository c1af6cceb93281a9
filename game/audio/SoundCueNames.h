#pragma once
// SoundCueNames: the cue name of every sound role. The texts are the cue names of the game's cue
// sheets (content/audio/cuesheets); code passes them on to SoundApi.

#include <string>
#include <string_view>

namespace game {

struct SoundCueNames {
  // Menus and screens (SE).
  static constexpr std::string_view Switch = "Switch";
  static constexpr std::string_view Select = "Select";
  static constexpr std::string_view Decide = "Decide";
  static constexpr std::string_view Enter = "Enter";
  static constexpr std::string_view PanelOpen = "PanelOpen";
  static constexpr std::string_view PanelClose = "PanelClose";
  static constexpr std::string_view SessionMenuCue = "SessionMenuCue";
  // A volume row after its level changed (secondary).
  static constexpr std::string_view VolumeCheck = "VolumeCheck";
  // Music (BGM).
  static constexpr std::string_view FrontEndBgm = "FrontEndBgm";
  static constexpr std::string_view SessionBgm = "SessionBgm";
  // Play (SE, except InPlayStart: secondary with an end callback).
  static constexpr std::string_view PlayStart = "PlayStart";
  static constexpr std::string_view InPlayStart = "InPlayStart";
  static constexpr std::string_view InPlayJingle = "InPlayJingle";
  static constexpr std::string_view TimeWarning = "TimeWarning";
  static constexpr std::string_view Merge = "Merge";
  static constexpr std::string_view Chain1 = "Chain1";
  static constexpr std::string_view Chain2 = "Chain2";
  static constexpr std::string_view Chain3 = "Chain3";
  static constexpr std::string_view Chain4 = "Chain4";
  static constexpr std::string_view Chain5 = "Chain5";
  static constexpr std::string_view GroundContact = "GroundContact";
  static constexpr std::string_view KindContact = "KindContact";
  static constexpr std::string_view WaterSplash = "WaterSplash";
  static constexpr std::string_view Poke = "Poke";
  static constexpr std::string_view AimMove = "AimMove";
  static constexpr std::string_view Throw = "Throw";
  // Results and end screens (the A cues play as secondary right after their B cue).
  static constexpr std::string_view ResultCueB = "ResultCueB";
  static constexpr std::string_view ResultCueA = "ResultCueA";
  static constexpr std::string_view ScreenCueB = "ScreenCueB";
  static constexpr std::string_view ScreenCueA = "ScreenCueA";
  static constexpr std::string_view ScreenCueC = "ScreenCueC";
  static constexpr std::string_view SelectionScreen = "SelectionScreen";

  // The lineup editor's cues (a cell picked; two picked cells swapped); static fields, not constants.
  static inline std::string PickCue = "PickCue";
  static inline std::string SwapCue = "SwapCue";
};

// The cue sheets the boot state loads, one after another, in this order.
struct SoundCueSheets {
  static constexpr std::string_view System = "System";
  static constexpr std::string_view Music = "Music";
  static constexpr std::string_view Play = "Play";
  static constexpr std::string_view Merge = "Merge";
  static constexpr std::string_view Contact = "Contact";
  static constexpr std::string_view Result = "Result";
  static constexpr std::string_view BootSheets[] = {System, Music, Play, Merge, Contact, Result};
};

}  // namespace game
