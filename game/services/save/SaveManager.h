#pragma once
// SaveManager: the one owner of the saved data, reached through its singleton. LoadAsync creates the
// two back ends (settings in the player preferences, progress in the cloud file), loads both
// objects or makes new ones, and from then on every accessor works. Nothing is written until Save;
// each back end then writes once, 1 second (unscaled) after its last save. Pending writes are also
// flushed when the engine stops (quit, window close, SIGTERM), before the store client shuts down.
//
// What a load does with each case:
// - progress present: read; settings read from the preferences, or new ones with the detected
//   default language when the preferences hold none;
// - no progress (first run, store not ready, or a damaged file kept aside): new progress, settings
//   still read from the preferences when they hold them, then both saved;
// - a text that does not read never fails the load: it is kept aside (ISaveHandler::KeepUnreadable)
//   and that object starts new;
// - after a load, values that would break their users are brought into range, each repair logged:
//   the lineup to 11 entries (missing kinds from the default lineup), 8 slots numbered 0 to 7,
//   volumes to 0..100 on a volume step, ScreenModeIndex to 0..1, screen sizes positive and
//   finite, Language to a GameLanguage value.
//
// Lists are handed out and taken as shared pointers: a caller that keeps one works on the very list
// the next save writes. Main thread only; the accessors need a completed LoadAsync.
//
// [SECTION] Loading and saving  [SECTION] Settings  [SECTION] Progress  [SECTION] Lineups
// [SECTION] Achievement records

#include <array>
#include <chrono>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/Vector2.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/task/Task.h"
#include "game/framework/Singleton.h"
#include "game/services/save/AchievementProgressRecord.h"
#include "game/services/save/ISaveHandler.h"
#include "game/services/save/SaveData.h"
#include "game/services/save/SaveKeys.h"
#include "game/services/save/SettingsData.h"

namespace game {

class SaveManager final : public Singleton<SaveManager> {
 public:
  static constexpr std::string_view SettingsKey = SaveKeys::SettingsKey;
  static constexpr std::string_view SaveDataKey = SaveKeys::SaveDataKey;
  // The default lineup: 28, 27, 26, 25, 24, 21, 22, 23, 19, 18, 17.
  static const LineupList& DefaultLineup() { return SaveData::DefaultLineup(); }

  SaveManager() = default;
  ~SaveManager();
  SaveManager(const SaveManager&) = delete;
  SaveManager& operator=(const SaveManager&) = delete;

  // [SECTION] Loading and saving

  // On the next frame (as a store read answers), creates and initialises the back ends (settings
  // first) and loads the data as the header says. Cancellation before then fails it.
  engine::Task<> LoadAsync(engine::CancellationToken token);
  // Replaces both objects with new ones, applies the detected default language and stores it in
  // the settings, then saves when `save` is true.
  engine::Task<> ResetAsync(bool save);
  // Stamps LastSavedUnixMs with the current UTC time, then stores the progress and the settings in
  // their back ends; each writes 1 second later. Returns at once.
  void Save();
  // The progress back end's dirty flag: true from a save until its flush has written the file.
  const engine::rx::ReactiveProperty<bool>& IsDirty() const;
  // Writes both back ends' pending changes now; true when nothing is left pending.
  bool FlushPending();
  // True once LoadAsync has completed.
  bool IsLoaded() const noexcept { return m_loaded; }

  // [SECTION] Settings

  int GetLanguage() const noexcept { return m_settings->Language; }
  void SetLanguage(int value) noexcept { m_settings->Language = value; }
  int GetVolumeLevel1() const noexcept { return m_settings->VolumeLevel1; }
  void SetVolumeLevel1(int value) noexcept { m_settings->VolumeLevel1 = value; }
  int GetVolumeLevel2() const noexcept { return m_settings->VolumeLevel2; }
  void SetVolumeLevel2(int value) noexcept { m_settings->VolumeLevel2 = value; }
  int GetVolumeLevel3() const noexcept { return m_settings->VolumeLevel3; }
  void SetVolumeLevel3(int value) noexcept { m_settings->VolumeLevel3 = value; }
  int GetScreenModeIndex() const noexcept { return m_settings->ScreenModeIndex; }
  void SetScreenModeIndex(int value) noexcept { m_settings->ScreenModeIndex = value; }
  // The settings' array itself: changing an element changes the settings.
  std::array<engine::Vector2, 2>& GetScreenSizes() noexcept { return m_settings->ScreenSizes; }

  // The linear volume of a level: level / 100 above 0, else 0 (no upper clamp).
  static float LevelToVolume(int level) noexcept {
    return level > 0 ? static_cast<float>(level) / 100.0f : 0.0f;
  }

  // [SECTION] Progress

  // LastSavedUnixMs as a UTC time point, and back.
  std::chrono::system_clock::time_point LastSaved() const;
  void SetLastSaved(std::chrono::system_clock::time_point value);
  bool GetFlagA() const noexcept { return m_data->FlagA; }
  void SetFlagA(bool value) noexcept { m_data->FlagA = value; }
  bool GetFlagB() const noexcept { return m_data->FlagB; }
  void SetFlagB(bool value) noexcept { m_data->FlagB = value; }
  bool GetFlagC() const noexcept { return m_data->FlagC; }
  void SetFlagC(bool value) noexcept { m_data->FlagC = value; }
  using RankingList = std::shared_ptr<std::vector<LocalRankingEntry>>;
  const RankingList& GetLocalRankingA() const noexcept { return m_data->LocalRankingA; }
  void SetLocalRankingA(RankingList list) { m_data->LocalRankingA = std::move(list); }
  const RankingList& GetLocalRankingB() const noexcept { return m_data->LocalRankingB; }
  void SetLocalRankingB(RankingList list) { m_data->LocalRankingB = std::move(list); }
  using RecordList = std::shared_ptr<std::vector<std::shared_ptr<AchievementProgressRecord>>>;
  const RecordList& GetAchievementRecords() const noexcept { return m_data->AchievementRecords; }
  const std::shared_ptr<std::vector<std::string>>& GetPendingUnlockIds() const noexcept {
    return m_data->PendingUnlockIds;
  }

  // [SECTION] Lineups (a kind is a position 0 to 10 in the lineup; a slot a position in the slots)

  const LineupPtr& GetLineup() const noexcept { return m_data->Lineup; }
  const std::shared_ptr<std::vector<LineupSlot>>& GetLineupSlots() const noexcept { return m_data->LineupSlots; }
  // The entry of a kind; SaveData::NoEntry (2147483647) for a kind outside the lineup.
  int GetLineupEntry(int kind) const;
  // The entry and true unless it is NoEntry; outside the lineup NoEntry and false.
  bool TryGetLineupEntry(int kind, int& value) const;
  // Writes the entry; a kind outside the lineup changes nothing.
  void SetLineupEntry(int kind, int value);
  // SetLineupEntry for each position of list; positions past the lineup are ignored.
  void SetLineup(const LineupList& list);
  // Stores the list object itself as the slot's lineup; false (nothing changed) outside the slots.
  bool SetLineupSlot(int slot, LineupPtr list);
  // The slot's stored list and true; outside the slots a new empty list and false.
  bool TryGetLineupSlot(int slot, LineupPtr& list) const;
  // Gives every slot a new copy of the default lineup.
  void ResetLineupSlots();

  // [SECTION] Achievement records (matched by exact Id; the first match wins)

  // The stored record itself, or null.
  std::shared_ptr<AchievementProgressRecord> FindAchievementRecord(std::string_view id) const;
  // The stored record itself and true; null and false when none is stored.
  bool TryGetAchievementRecord(std::string_view id, std::shared_ptr<AchievementProgressRecord>& record) const;
  // Copies record into the stored one of its Id (that object and its counter subscriptions stay);
  // otherwise appends the record object itself.
  void PutAchievementRecord(std::shared_ptr<AchievementProgressRecord> record);

 private:
  engine::Task<SettingsData> DefaultSettingsAsync();
  void Repair();

  std::unique_ptr<SettingsData> m_settings;
  std::unique_ptr<SaveData> m_data;
  std::shared_ptr<ISaveHandler> m_progress;
  std::shared_ptr<ISaveHandler> m_settingsStore;
  bool m_loaded = false;
};

}  // namespace game
