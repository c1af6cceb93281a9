#pragma once
// SoundApi: the one way game code plays sound. Every operation looks up the scene's SoundManager
// and forwards to it; without a manager (the lookup logs a warning) plays answer -1, queries
// false or empty, and the rest do nothing. Plays never ask for a new slot unless told to.
//
// Volume groups: 1 drives BgmVolume and MovieVolume, 2 SeVolume, 3 VoiceVolume (exposed
// parameters of the game's mixer, in dB).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/audio/SoundManager.h"
#include "game/audio/SoundTask.h"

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
  static SoundTask StopBgmAsync(float seconds = 0.0f);
  static void PauseBgm();
  static void ResumeBgm();
  static std::string CurrentBgmName();

  // [Sheets]
  static bool HasCue(std::string_view cueName);
  // Starts loading every named sheet at once; completes when all loads have finished.
  static SoundTask InitializeAsync(const std::vector<std::string>& sheetNames);
  static SoundTask LoadCueSheetAsync(std::string_view sheetName);
  static void UnloadCueSheet(std::string_view sheetName);
  // The registry (empty without a manager).
  static const std::vector<SoundManager::EntryPtr>& CueSheets();

  // [Volume] Linear volume 0..1 to the group's mixer parameters.
  static void SetVolume1(float volume);
  static void SetVolume2(float volume);
  static void SetVolume3(float volume);
};

}  // namespace game
