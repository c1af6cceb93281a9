#pragma once
// IAchievementBackend: where the achievement manager sends unlocks and progress values. Both tasks
// complete normally; a platform failure is logged by the back end, never thrown to the caller.

#include <cstdint>
#include <string>

#include "engine/task/Task.h"

namespace game {

class IAchievementBackend {
 public:
  virtual ~IAchievementBackend() = default;
  // Unlocks the achievement id.
  virtual engine::Task<> UnlockAsync(std::string id) = 0;
  // Writes value as the progress of the achievement id.
  virtual engine::Task<> ReportProgressAsync(std::string id, int32_t value) = 0;
};

}  // namespace game
