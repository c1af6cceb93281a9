#pragma once
// ChainInfo: one report of the chain scorer: what happened to the open chain and the figures after it.

#include <cstdint>

namespace game {

struct ChainInfo {
  // 1 first merge of a chain, 2 further merge, 3 chain closed with fewer than 2 merges, 4 chain
  // closed with 2 or more merges.
  int32_t Kind = 0;
  int32_t Count = 0;      // merges in the chain (after the merge, or at closing)
  int32_t BaseScore = 0;  // the score when the chain began
  int32_t Score = 0;      // the play's current score
  int32_t ChainSum = 0;   // points of the chain's merges
  float Multiplier = 1.0f;

  ChainInfo() = default;
  ChainInfo(int32_t kind, int32_t count, int32_t baseScore, int32_t score, int32_t chainSum, float multiplier)
      : Kind(kind), Count(count), BaseScore(baseScore), Score(score), ChainSum(chainSum), Multiplier(multiplier) {}
};

}  // namespace game
