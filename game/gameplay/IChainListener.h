#pragma once
// IChainListener: what the chain scorer reports to (the running mode's in-play state).

#include <cstdint>

#include "game/gameplay/ChainInfo.h"

namespace game {

class IChainListener {
 public:
  virtual ~IChainListener() = default;
  // The second and every later merge of a chain: level = merges before this one minus 1.
  virtual void OnChainStep(int32_t level) = 0;
  // Every merge and every closing.
  virtual void OnChainInfo(const ChainInfo& info) = 0;
  // The score after every merge.
  virtual void OnScoreChanged(int32_t score) = 0;
};

}  // namespace game
