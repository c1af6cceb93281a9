#include "game/services/save/SaveManager.h"

#include "engine/task/Waits.h"

namespace game {

engine::Task<> SaveManager::LoadAsync(engine::CancellationToken token) {
  // The progress file comes from the store client, whose results arrive through its callback pump
  // on a later frame, never in the calling one.
  co_await engine::NextFrame(token);
  m_loaded = true;
  co_return;
}

bool SaveManager::TryGetAchievementRecord(std::string_view id, AchievementProgressRecord& record) const {
  for (const AchievementProgressRecord& saved : m_achievements) {
    if (saved.Id == id) {
      record = saved;
      return true;
    }
  }
  return false;
}

bool SaveManager::TryGetLineupEntry(int position, int& rowIndex) const {
  if (position < 0 || position >= static_cast<int>(m_data.Lineup.size())) {
    rowIndex = SaveData::NoEntry;
    return false;
  }
  rowIndex = m_data.Lineup[static_cast<size_t>(position)];
  return rowIndex != SaveData::NoEntry;
}

}  // namespace game
