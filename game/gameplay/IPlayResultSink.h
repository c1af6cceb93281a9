#pragma once
// IPlayResultSink: where a play's score is kept (each mode's play result); the chain scorer writes
// it, the result and ranking states read it.

#include <cstdint>

namespace game {

class IPlayResultSink {
 public:
  virtual ~IPlayResultSink() = default;
  virtual int32_t GetScore() const = 0;
  virtual void SetScore(int32_t score) = 0;
};

}  // namespace game
