#pragma once
// AchievementManager: the scene singleton that tracks achievements. Its trackers and report
// handlers are not built yet; for now its initialisation only marks it ready.

#include "engine/core/TypeRegistry.h"
#include "engine/task/Task.h"
#include "game/framework/SceneSingleton.h"

namespace game {

class AchievementManager final : public SceneSingleton<AchievementManager> {
 public:
  ENGINE_TYPE_NAME(AchievementManager)

  // Builds the trackers (after the master data is loaded); completes at once.
  engine::Task<> InitializeAsync();
  // True once InitializeAsync has run.
  bool IsInitialized() const noexcept { return m_initialized; }

 protected:
  void OnRegistered() override {}

 private:
  bool m_initialized = false;
};

}  // namespace game
