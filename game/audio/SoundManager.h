#pragma once
// SoundManager: the one object that talks to the cue kit. A scene component and scene singleton
// placed in the game's scene; game code reaches it through SoundApi. It keeps the registry of
// loaded cue sheets with their cue players, two voice-slot lists (SE and secondary) whose slot
// numbers callers use to pause, resume or stop a voice, the current BGM, and the mixer that the
// three volume settings drive.
//
// Slot callbacks refer to their slot by the index taken at play time and empty it only while it
// still holds their voice; the BGM is cleared only by the stop of the current BGM voice; stopping
// a slot stops its voice. Lookups that find nothing answer -1 or nothing, never fail.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/Addressables.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/CueKitSettings.h"
#include "engine/audio/CuePlayer.h"
#include "engine/audio/CueSheetAsset.h"
#include "engine/audio/VoiceHandle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/task/Task.h"
#include "game/framework/SceneSingleton.h"

namespace game {

// Which of the two voice-slot lists an operation acts on.
enum class SlotList { Se, Secondary };

class SoundManager final : public SceneSingleton<SoundManager> {
 public:
  ENGINE_TYPE_NAME(SoundManager)

  // Slots each list starts with.
  static constexpr int InitialSlotCount = 16;
  // Default of m_addressFormat: the content key of a sheet, "{0}" standing for its name.
  static constexpr std::string_view DefaultAddressFormat = "audio/cuesheets/{0}";

  // One registered cue sheet: its load name, its asset once arrived, and one cue player per cue
  // (made on the cue's first play) while it has a player array.
  class CueSheetEntry {
   public:
    explicit CueSheetEntry(std::string name) : Name(std::move(name)) {}
    // -1 without an asset; otherwise the index of the first cue of that name, or -1.
    int IndexOfCue(std::string_view cueName) const;
    // Disposes the players, stores the asset and makes one empty player per cue.
    void SetAsset(engine::Ref<engine::CueSheetAsset> asset);
    // Disposes every player made so far and drops the player array.
    void ClearPlayers();

    std::string Name;
    engine::Ref<engine::CueSheetAsset> Asset;
    // The load that brought the asset; released when the kit no longer uses the sheet.
    engine::AsyncOperationHandle<engine::CueSheetAsset> Handle;
    std::optional<std::vector<std::unique_ptr<engine::CuePlayer>>> Players;
  };
  using EntryPtr = std::shared_ptr<CueSheetEntry>;

  SoundManager();

  // [Singleton] Instance() and RawInstance() come from SceneSingleton: the registered manager,
  // else the first in the loaded scenes (inactive included), null with a warning when there is none.

  // [Playback] Plays a cue on an SE slot (by track when trackName is not empty); the slot index or -1.
  int Play(std::string_view cueName, std::string_view trackName, bool forceLoop, bool allowNewSlot);
  int Play(std::string_view cueName, bool forceLoop, bool allowNewSlot);
  // A track name must come with its flags; a literal would otherwise turn into a bool.
  int Play(std::string_view cueName, const char* trackName, bool forceLoop) = delete;
  // Plays a cue (the kit's track, its own loop setting) on a secondary slot; the index or -1.
  int PlaySecondary(std::string_view cueName, bool allowNewSlot);
  // Makes the cue (or its track) the current BGM unless it already is and force is false.
  // The previous BGM voice is not stopped here. Logs a warning when no loaded sheet holds the cue.
  void PlayBgm(std::string_view cueName, std::string_view trackName, bool force);
  void PlayBgm(std::string_view cueName, bool force);
  void PlayBgm(std::string_view cueName, const char* trackName) = delete;
  // Stops the current BGM's cue player without fade; logs a warning when there is no BGM.
  void StopBgm();
  void PauseBgm();
  void ResumeBgm();
  // The BGM's track name when not empty, else its cue name; empty without BGM.
  std::string CurrentBgmName() const;

  // [Slots] Indices outside the list are ignored (-1 is what a failed play returned).
  // Silences and stops the slot's voice and empties the slot.
  void StopSlot(int index, SlotList list);
  void StopAllSlots(SlotList list);
  void PauseSlot(int index, SlotList list);
  void ResumeSlot(int index, SlotList list);
  void PauseAllSlots(SlotList list);
  void ResumeAllSlots(SlotList list);
  // Some slot holds a playing or paused voice.
  bool IsAnyPlaying(SlotList list) const;
  // Registers callback for the natural end of the voice in a secondary slot: false when the index
  // is outside the list; true otherwise (nothing registered on an empty slot).
  bool OnSecondaryCueEnd(int index, std::function<void()> callback);
  // Voice volume factors on the current voices (later voices play at their own volume).
  void SetBgmVoiceVolume(float factor);
  void SetSeVoiceVolumes(float factor);
  void SetSecondaryVoiceVolumes(float factor);

  // [Volume] Sets a mixer parameter to the linear volume in dB (clamped to 0..1, floor -80 dB);
  // true when the mixer has that exposed parameter. NaN is refused with a warning (false): the
  // parameter keeps its value.
  bool SetVolume(std::string_view parameter, float linearVolume);
  // The dB value SetVolume writes for a linear volume.
  static float LinearToDecibels(float linearVolume);

  // [Registry] By track when a track name is given, else by cue.
  CueSheetEntry* FindSheet(std::string_view cueName, std::string_view trackName) const;
  // First registered entry with an asset holding a cue of that name.
  CueSheetEntry* FindSheetByCue(std::string_view cueName) const;
  // First registered entry with an asset holding, in any cue, a track of that name.
  CueSheetEntry* FindSheetByTrack(std::string_view trackName) const;
  // First registered entry of that name, loaded or not.
  CueSheetEntry* FindCueSheetEntry(std::string_view sheetName) const;
  bool HasCue(std::string_view cueName) const;
  // First empty slot; else a new one when allowed; else -1.
  int FindFreeSlot(SlotList list, bool allowNewSlot);
  // m_addressFormat with the sheet name in its placeholder.
  std::string GetAddress(std::string_view sheetName) const;

  // [Loading] Registers and loads a sheet; completes at once when the name is registered (loaded
  // or loading). A failed load is logged as an exception and leaves no entry; the task never fails.
  engine::Task<> LoadCueSheetAsync(std::string_view sheetName);
  // Disposes the players of the named sheet (the kit then reports the sheet as no longer used,
  // which drops it); logs an error when the name is not registered.
  void UnloadCueSheet(std::string_view sheetName);
  // The kit's callback for a sheet whose last player was disposed: releases the asset and drops
  // the entry of the sheet's name.
  void OnCueSheetNoLongerUsed(engine::CueSheetAsset& asset);

  // [Access]
  const std::vector<EntryPtr>& CueSheets() const noexcept { return m_cueSheets; }
  engine::AudioSource* VideoAudioSource() const noexcept { return m_videoAudioSource.Get(); }
  bool IsReady() const noexcept { return m_isReady; }
  void SetIsReady(bool ready) { m_isReady = ready; }
  const std::vector<engine::VoiceHandle>& Slots(SlotList list) const { return SlotsOf(list); }
  // The scene references (set by scene loading, or by code that builds the scene).
  void SetMixer(engine::Ref<engine::AudioMixer> mixer) { m_mixer = std::move(mixer); }
  engine::AudioMixer* Mixer() const noexcept { return m_mixer.Get(); }
  void SetKitSettings(engine::Ref<engine::CueKitSettings> settings) { m_kitSettings = std::move(settings); }
  void SetVideoAudioSource(engine::Ref<engine::AudioSource> source) { m_videoAudioSource = std::move(source); }
  void SetAddressFormat(std::string format) { m_addressFormat = std::move(format); }

  void Reflect(engine::Reflector& r) override;

 protected:
  // Initialisation, once, when the component registers as the instance: kit setup, 16 empty
  // slots in each list, ready.
  void OnRegistered() override;
  // The players go with the manager, so no voice outlives the registry that knows it.
  void OnReleased() override;

 private:
  // Loads the asset of a registered entry and stores it, or logs and drops the entry.
  static engine::Task<> LoadEntryAsync(engine::Ref<SoundManager> self, EntryPtr entry);
  std::vector<engine::VoiceHandle>& SlotsOf(SlotList list) { return list == SlotList::Se ? m_seSlots : m_secondarySlots; }
  const std::vector<engine::VoiceHandle>& SlotsOf(SlotList list) const {
    return list == SlotList::Se ? m_seSlots : m_secondarySlots;
  }
  // The entry's player for a cue, made on first use; null when the cue or the player array is missing.
  engine::CuePlayer* PlayerFor(CueSheetEntry& entry, std::string_view cueName);
  int PlayOnSlot(SlotList list, CueSheetEntry* entry, std::string_view cueName, std::string_view trackName,
                 bool forceLoop, bool allowNewSlot);
  void OnBgmStopped(engine::VoiceHandle voice);
  void RemoveEntry(const CueSheetEntry* entry);

  engine::Ref<engine::AudioMixer> m_mixer;
  engine::Ref<engine::CueKitSettings> m_kitSettings;
  std::string m_addressFormat;
  engine::Ref<engine::AudioSource> m_videoAudioSource;
  engine::VoiceHandle m_bgmVoice;
  std::vector<engine::VoiceHandle> m_seSlots;
  std::vector<engine::VoiceHandle> m_secondarySlots;
  std::vector<EntryPtr> m_cueSheets;
  std::pair<std::string, std::string> m_bgm;
  bool m_isReady = false;
};

}  // namespace game
