#pragma once
// SoundApi: the one way game code plays sound. Every operation looks up the scene's SoundManager
// and forwards to it; without a manager (the lookup logs a warning) plays answer -1, queries
// false or empty, and the rest do nothing. Plays never ask for a new slot unless told to.
//
// Volume groups: 1 drives BgmVolume and MovieVolume, 2 SeVolume, 3 VoiceVolume (exposed
// parameters of the game's mixer, in dB).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/task/Task.h"
#include "game/audio/SoundManager.h"

namespace game {

struct SoundApi {
  // The mixer parameters of the three volume groups.
  static constexpr std::string_view Volume1Parameters[] = {"BgmVolume", "MovieVolume"};
  static constexpr std::string_view Volume2Parameter = "SeVolume";
  static constexpr std::string_view Volume3Parameter = "VoiceVolume";

  // [SE] Plays a cue on an SE slot; the slot index or -1.
  static int PlaySoundCue(std::string_view cueName, bool allowNewSlot = false);
  static int PlaySoundCue(std::string_view cueName, bool forceLoop, bool allowNewSlot);
  static int PlaySoundCue(std::string_view cueName, std::string_view trackName, bool forceLoop, bool allowNewSlot);
  // A track name must come with its flags; a literal would otherwise turn into the bool of a shorter form.
  static int PlaySoundCue(std::string_view cueName, const char* trackName) = delete;
  // Silences and stops the voice in an SE slot and frees the slot.
  static void StopSoundCue(int slot);
  static void StopAllSoundCues();
  static void PauseSoundCue(int slot);
  static void ResumeSoundCue(int slot);
  static void PauseAllSoundCues();
  static void ResumeAllSoundCues();
  static bool IsAnySoundCuePlaying();

  // [Secondary] The same on the secondary list.
  static int PlaySecondaryCue(std::string_view cueName, bool allowNewSlot = false);
  // false for an index outside the secondary list; otherwise true, and the callback runs once the
  // slot's voice (if any) plays to its natural end (a stop does not run it).
  static bool OnSecondaryCueEnd(int slot, std::function<void()> callback);
  static void StopSecondaryCue(int slot);
  static void StopAllSecondaryCues();
  static void PauseSecondaryCue(int slot);
  static void ResumeSecondaryCue(int slot);
  static void PauseAllSecondaryCues();
  static void ResumeAllSecondaryCues();
  static bool IsAnySecondaryCuePlaying();

  // [BGM] Plays the cue as the BGM unless it already is (force plays it again).
  static void PlayBgm(std::string_view cueName, bool force = false);
  static void PlayBgm(std::string_view cueName, std::string_view trackName, bool force);
  static void PlayBgm(std::string_view cueName, const char* trackName) = delete;
  static void StopBgm();
  // StopBgm; the returned task is already complete (the duration is not used).
  static engine::Task<> StopBgmAsync(float seconds = 0.0f);
  static void PauseBgm();
  static void ResumeBgm();
  static std::string CurrentBgmName();

  // [Sheets]
  static bool HasCue(std::string_view cueName);
  // Starts loading every named sheet at once; completes when all loads have finished.
  static engine::Task<> InitializeAsync(std::vector<std::string> sheetNames);
  static engine::Task<> LoadCueSheetAsync(std::string_view sheetName);
  static void UnloadCueSheet(std::string_view sheetName);
  // The registry (empty without a manager).
  static const std::vector<SoundManager::EntryPtr>& CueSheets();

  // [Trace] Called with the cue name of every SE, secondary and BGM play asked of the facade,
  // before it is played (also without a manager); null to stop. Reset between tests.
  static void SetPlayObserver(std::function<void(std::string_view cueName)> observer);

  // [Volume] Linear volume 0..1 to the group's mixer parameters.
  static void SetVolume1(float volume);
  static void SetVolume2(float volume);
  static void SetVolume3(float volume);
  // SetVolume1, answering whether the mixer has the group's second parameter.
  static bool TrySetVolume1(float volume);
  // The groups' volumes as the facade reports them: always 1.
  static float GetVolume1() { return 1.0f; }
  static float GetVolume2() { return 1.0f; }
  static float GetVolume3() { return 1.0f; }

  // [Fixed cues] Each plays one fixed cue on an SE slot, without a new slot; the slot index or -1.
  static constexpr std::string_view FixedCueNames[] = {
      "FixedCue01", "FixedCue02", "FixedCue03", "FixedCue04", "FixedCue05", "FixedCue06", "FixedCue07", "FixedCue08",
      "FixedCue09", "FixedCue10", "FixedCue11", "FixedCue12", "FixedCue13", "FixedCue14", "FixedCue15"};
  static int PlayFixedCue01() { return PlaySoundCue(FixedCueNames[0]); }
  static int PlayFixedCue02() { return PlaySoundCue(FixedCueNames[1]); }
  static int PlayFixedCue03() { return PlaySoundCue(FixedCueNames[2]); }
  static int PlayFixedCue04() { return PlaySoundCue(FixedCueNames[3]); }
  static int PlayFixedCue05() { return PlaySoundCue(FixedCueNames[4]); }
  static int PlayFixedCue06() { return PlaySoundCue(FixedCueNames[5]); }
  static int PlayFixedCue07() { return PlaySoundCue(FixedCueNames[6]); }
  static int PlayFixedCue08() { return PlaySoundCue(FixedCueNames[7]); }
  static int PlayFixedCue09() { return PlaySoundCue(FixedCueNames[8]); }
  static int PlayFixedCue10() { return PlaySoundCue(FixedCueNames[9]); }
  static int PlayFixedCue11() { return PlaySoundCue(FixedCueNames[10]); }
  static int PlayFixedCue12() { return PlaySoundCue(FixedCueNames[11]); }
  static int PlayFixedCue13() { return PlaySoundCue(FixedCueNames[12]); }
  static int PlayFixedCue14() { return PlaySoundCue(FixedCueNames[13]); }
  static int PlayFixedCue15() { return PlaySoundCue(FixedCueNames[14]); }
  // The two fixed parts of a composed cue name: prefix + first + separator + second.
  static constexpr std::string_view ComposedCuePrefix = "Composed_";
  static constexpr std::string_view ComposedCueSeparator = "_";
  static std::string ComposedCueName(std::string_view first, std::string_view second);
  // PlaySecondaryCue of the composed name; the secondary slot index or -1.
  static int PlayComposedSecondaryCue(std::string_view first, std::string_view second, bool allowNewSlot = false);

  // [Flags] Three switches kept in the player preferences (as 1 or 0, under their keys), on by default.
  static constexpr std::string_view SoundFlag1Key = "SoundFlag1";
  static constexpr std::string_view SoundFlag2Key = "SoundFlag2";
  static constexpr std::string_view SoundFlag3Key = "SoundFlag3";
  static bool SoundFlag1();
  static void SetSoundFlag1(bool on);
  static bool SoundFlag2();
  static void SetSoundFlag2(bool on);
  static bool SoundFlag3();
  static void SetSoundFlag3(bool on);

  // [Misc] An operation that completes at once (the duration is not used).
  static engine::Task<> CompletedAsync(float seconds = 0.0f);
  // A stored integer, 0 when play starts; only kept and read back.
  static int32_t StoredValue() noexcept;
  static void SetStoredValue(int32_t value);
};

}  // namespace game
