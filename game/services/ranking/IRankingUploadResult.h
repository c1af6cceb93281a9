#pragma once
// IRankingUploadResult: what an upload reports back. The manager reads only the status beside it.

#include <cstdint>

namespace game {

class IRankingUploadResult {
 public:
  virtual ~IRankingUploadResult() = default;
  virtual int32_t Score() const = 0;
  virtual int32_t PreviousGlobalRank() const = 0;
  virtual int32_t NewGlobalRank() const = 0;
};

}  // namespace game
