#pragma once
// AchievementProgressRecord: the saved progress of one achievement: a counter and its target.

#include <cstdint>
#include <string>

#include "engine/core/Reflector.h"

namespace game {

struct AchievementProgressRecord {
  std::string Id;
  int32_t Count = 0;
  int32_t Target = 1;

  // True when the counter has reached its target.
  bool IsCompleted() const noexcept { return Count >= Target; }

  void Reflect(engine::Reflector& r) {
    r.Field("Id", Id);
    r.Field("Count", Count);
    r.Field("Target", Target);
  }
};

}  // namespace game
