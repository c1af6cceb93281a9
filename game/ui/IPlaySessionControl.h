#pragma once
// IPlaySessionControl: what the in-session user interface may ask of the running play session (the
// play-session states of both modes implement it).

#include <cstdint>

namespace game {

class IPlaySessionControl {
 public:
  virtual ~IPlaySessionControl() = default;
  // Stores how the current play ends once its in-play sub-flow has finished: 0 normal end (the
  // result), 2 play again, 3 leave the mode (mode B also 1, time up). Reset to 0 when a play starts.
  virtual void SetEndReason(int32_t reason) = 0;
};

}  // namespace game
