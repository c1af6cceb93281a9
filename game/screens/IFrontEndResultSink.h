#pragma once
// IFrontEndResultSink: how a front-end screen sets the front-end result before it finishes the front
// end: 1 starts mode A, 2 mode B, 0 or 3 ends the game. The front-end root implements it and hands
// itself to its screens by broadcast.

#include <cstdint>

namespace game {

class IFrontEndResultSink {
 public:
  virtual ~IFrontEndResultSink() = default;
  virtual void SetResult(int32_t result) = 0;
};

}  // namespace game
