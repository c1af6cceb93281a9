#include "game/services/achievements/AchievementManager.h"

namespace game {

engine::Task<> AchievementManager::InitializeAsync() {
  m_initialized = true;
  co_return;
}

}  // namespace game
