#pragma once
// IAnimatedView: a view with an open and a close animation.

#include "engine/core/CancellationToken.h"
#include "engine/task/Task.h"

namespace game {

class IAnimatedView {
 public:
  virtual ~IAnimatedView() = default;
  // Plays the open animation (open true) or the close animation (false); completes when it ends.
  virtual engine::Task<> PlayAsync(bool open, engine::CancellationToken token) = 0;
};

}  // namespace game
