#pragma once
// ICountdownControl: how mode B's in-play state drives the play session's countdown (the play
// session implements it and hands itself to its in-play sub-flow).

#include <cstdint>

namespace game {

class ICountdownControl {
 public:
  virtual ~ICountdownControl() = default;
  // Takes s seconds off the elapsed time (never below 0) and shows the remaining time.
  virtual void AddSeconds(int32_t seconds) = 0;
  // The countdown (and the minute count) runs.
  virtual void Start() = 0;
  // The countdown (and the minute count) stops.
  virtual void Stop() = 0;
};

}  // namespace game
