/*
 * Loads, repairs, edits and saves two records held in memory: the progress, stored through a cloud
 * handler, and the settings, stored through a player-preferences handler. LoadAsync comes first,
 * because it creates the handlers and records that the lineup, achievement and time methods use
 * without a check. Those methods change memory only; Save stamps the time and passes both records
 * to their handlers, and FlushPending asks the handlers to write what is waiting. Lists and
 * achievement records are shared by pointer, so holders see each other's edits.
 */
#include "game/services/save/SaveManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/task/Waits.h"
#include "game/services/language/LanguageManager.h"
#include "game/services/save/PlayerPrefsSaveHandler.h"
#include "game/services/save/SaveRepair.h"
#include "game/services/save/SteamCloudSaveHandler.h"

namespace game {

SaveManager::~SaveManager() = default;

// [SECTION] Loading and saving

engine::Task<> SaveManager::LoadAsync(engine::CancellationToken token) {
  // A store read answers on a later frame, never in the calling one; callers rely on that order.
  co_await engine::NextFrame(token);
  // Stays false until both records are in place and repaired, also during a repeated load.
  m_loaded = false;
  auto settingsStore = std::make_shared<PlayerPrefsSaveHandler>();
  auto progress = std::make_shared<SteamCloudSaveHandler>();
  settingsStore->Initialize();
  progress->Initialize();
  m_settingsStore = settingsStore;
  m_progress = progress;
  if (engine::Engine* engine = engine::Engine::Current()) {
    // Runs before the scenes (and with them the store client's host) are destroyed.
    std::weak_ptr<ISaveHandler> weakProgress = m_progress, weakSettings = m_settingsStore;
    // The weak pointers let the hook skip a handler that is already gone instead of keeping it
    // alive.
    engine->AddShutdownHook([weakProgress, weakSettings] {
      if (auto p = weakProgress.lock()) p->FlushPending();
      if (auto s = weakSettings.lock()) s->FlushPending();
    });
  }

  // Stays null both when the key is absent and when Load throws. The defaults are fetched further
  // down because co_await is not allowed inside a catch handler.
  std::unique_ptr<SaveData> data;
  if (m_progress->HasKey(SaveDataKey)) {
    try {
      data = std::make_unique<SaveData>(m_progress->Load<SaveData>(SaveDataKey));
    } catch (const std::exception& e) {
      m_progress->KeepUnreadable(SaveDataKey, e.what());
    }
  }
  std::unique_ptr<SettingsData> settings;
  if (m_settingsStore->HasKey(SettingsKey)) {
    try {
      settings = std::make_unique<SettingsData>(m_settingsStore->Load<SettingsData>(SettingsKey));
    } catch (const std::exception& e) {
      // Moves the bad text to another key before new settings are saved under SettingsKey and
      // replace it.
      m_settingsStore->KeepUnreadable(SettingsKey, e.what());
    }
  }

  const bool fresh = !data;
  if (fresh) {
    co_await ResetAsync(false);
    // ResetAsync has filled both records with defaults; settings that did load take over from
    // theirs, so missing progress does not cost the player the settings.
    if (settings) m_settings = std::move(settings);
  } else {
    m_data = std::move(data);
    if (settings) {
      m_settings = std::move(settings);
    } else {
      m_settings = std::make_unique<SettingsData>(co_await DefaultSettingsAsync());
      m_settingsStore->Save(SettingsKey, *m_settings);
    }
  }
  // Runs before m_loaded rises and before the first Save of new progress. Repairs to loaded
  // progress stay in memory until the next Save.
  Repair();
  m_loaded = true;
  if (fresh) {
    engine::Log::Info(fmt::format("Save: no saved progress was loaded; new progress starts ({} settings)",
                                  m_settingsStore->HasKey(SettingsKey) ? "saved" : "new"));
    Save();
  } else {
    engine::Log::Info(fmt::format("Save: loaded the progress (last saved at {} ms since 1970 UTC) and the settings",
                                  m_data->LastSavedUnixMs));
  }
}

engine::Task<SettingsData> SaveManager::DefaultSettingsAsync() {
  // Has to finish first, since the record copies whatever CurrentLanguage reports afterwards.
  co_await LanguageManager::Instance().ApplyDefaultLanguageAsync();
  SettingsData settings;
  settings.Language = static_cast<int32_t>(LanguageManager::Instance().CurrentLanguage());
  co_return settings;
}

// LoadAsync passes false so that its repair step comes before the first save. The progress is
// replaced before the language wait and the settings after it, so the two do not change together.
engine::Task<> SaveManager::ResetAsync(bool save) {
  m_data = std::make_unique<SaveData>();
  m_settings = std::make_unique<SettingsData>(co_await DefaultSettingsAsync());
  if (save) Save();
}

void SaveManager::Save() {
  // Overwrites a time given through SetLastSaved, so that value lasts only until the next Save.
  m_data->LastSavedUnixMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
  m_progress->Save(SaveDataKey, *m_data);
  m_settingsStore->Save(SettingsKey, *m_settings);
}

// Follows the progress handler alone; settings waiting to be written do not show here. The static
// property gives callers a valid reference before any load.
const engine::rx::ReactiveProperty<bool>& SaveManager::IsDirty() const {
  static const engine::rx::ReactiveProperty<bool> notLoaded{false};
  return m_progress ? m_progress->IsDirty() : notLoaded;
}

bool SaveManager::FlushPending() {
  // Two separate statements, so a failed progress flush does not short-circuit the settings flush.
  // A handler not yet created counts as flushed.
  const bool progress = !m_progress || m_progress->FlushPending();
  const bool settings = !m_settingsStore || m_settingsStore->FlushPending();
  return progress && settings;
}

void SaveManager::Repair() {
  SaveRepair::Progress(*m_data);
  SaveRepair::Settings(*m_settings, static_cast<int32_t>(LanguageManager::GetDefaultLanguage()));
}

// [SECTION] Progress

std::chrono::system_clock::time_point SaveManager::LastSaved() const {
  return std::chrono::system_clock::time_point(std::chrono::milliseconds(m_data->LastSavedUnixMs));
}

void SaveManager::SetLastSaved(std::chrono::system_clock::time_point value) {
  m_data->LastSavedUnixMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(value.time_since_epoch()).count();
}

// [SECTION] Lineups

int SaveManager::GetLineupEntry(int kind) const {
  const LineupList& lineup = *m_data->Lineup;
  // An unknown kind gives the same marker as an empty position, so TryGetLineupEntry reports false
  // for both.
  if (kind < 0 || kind >= static_cast<int>(lineup.size())) return SaveData::NoEntry;
  return lineup[static_cast<size_t>(kind)];
}

bool SaveManager::TryGetLineupEntry(int kind, int& value) const {
  value = GetLineupEntry(kind);
  return value != SaveData::NoEntry;
}

void SaveManager::SetLineupEntry(int kind, int value) {
  LineupList& lineup = *m_data->Lineup;
  if (kind < 0 || kind >= static_cast<int>(lineup.size())) return;
  lineup[static_cast<size_t>(kind)] = value;
}

void SaveManager::SetLineup(const LineupList& list) {
  // Copies entry by entry into the existing list, whose length never changes: with 11 kinds, a
  // list of 3 replaces kinds 0 to 2 and keeps the rest, while entries 11 and up of a longer list
  // are ignored.
  for (size_t i = 0; i < list.size(); ++i) SetLineupEntry(static_cast<int>(i), list[i]);
}

bool SaveManager::SetLineupSlot(int slot, LineupPtr list) {
  std::vector<LineupSlot>& slots = *m_data->LineupSlots;
  if (slot < 0 || slot >= static_cast<int>(slots.size())) return false;
  // The slot shares the caller's list, so later edits to that list also change the slot.
  slots[static_cast<size_t>(slot)].Lineup = std::move(list);
  return true;
}

bool SaveManager::TryGetLineupSlot(int slot, LineupPtr& list) const {
  const std::vector<LineupSlot>& slots = *m_data->LineupSlots;
  if (slot < 0 || slot >= static_cast<int>(slots.size())) {
    list = std::make_shared<LineupList>();
    return false;
  }
  list = slots[static_cast<size_t>(slot)].Lineup;
  return true;
}

void SaveManager::ResetLineupSlots() {
  // Swaps in new lists rather than editing the old ones, so a list handed out earlier keeps its
  // contents. Slot numbers stay.
  for (LineupSlot& slot : *m_data->LineupSlots) slot.Lineup = SaveData::NewDefaultLineup();
}

// [SECTION] Achievement records

std::shared_ptr<AchievementProgressRecord> SaveManager::FindAchievementRecord(std::string_view id) const {
  for (const auto& record : *m_data->AchievementRecords) {
    if (record && record->Id == id) return record;
  }
  return nullptr;
}

bool SaveManager::TryGetAchievementRecord(std::string_view id, std::shared_ptr<AchievementProgressRecord>& record) const {
  record = FindAchievementRecord(id);
  return record != nullptr;
}

void SaveManager::PutAchievementRecord(std::shared_ptr<AchievementProgressRecord> record) {
  if (!record) return;
  if (auto stored = FindAchievementRecord(record->Id)) {
    // Copies into the stored object so that parts already holding it see the new values; passing
    // that same object back needs no copy. An unknown Id is appended below, sharing the caller's
    // object.
    if (stored != record) stored->CopyFrom(*record);
    return;
  }
  m_data->AchievementRecords->push_back(std::move(record));
}

}  // namespace game
