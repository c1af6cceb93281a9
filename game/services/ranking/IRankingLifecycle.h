#pragma once
// IRankingLifecycle: the start-up half of a ranking service (the local ranking and the online ones).

#include "engine/core/CancellationToken.h"
#include "engine/task/Task.h"

namespace game {

class IRankingLifecycle {
 public:
  virtual ~IRankingLifecycle() = default;
  // True once InitializeAsync has succeeded.
  virtual bool IsInitialized() const = 0;
  // Brings the service up; the result says whether it is usable.
  virtual engine::Task<bool> InitializeAsync(engine::CancellationToken token) = 0;
};

}  // namespace game
