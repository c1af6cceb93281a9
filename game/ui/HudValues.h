#pragma once
// The small values the play's states hand to the session HUD (and the mode-B HUD) through
// IValueView, one type per kind of input:
//   HudCommand          a chain scorer report (Kind 1 first merge, 2 further merge, 3 chain end with
//                       fewer than 2 merges, 4 chain end with 2 or more)
//   HudNumberValue      a plain number shown as it is (the best score)
//   HudChainResetValue  0 sets the total counter to 0; any other value does nothing
//   LineupPulseValue    a lineup position whose icon gets its pulse trigger
//   LineupFlyValue      a lineup position a flying icon goes to
//   LineupRefreshValue  the lineup icons are drawn again from the saved lineup (payload ignored)
//   TopKindNotice       an object row to show in the top-kind popup
//   RemainingTimeValue  the seconds left (mode B)
//   BonusSecondsValue   the seconds added (mode B)

#include <cstdint>

#include "engine/core/CancellationToken.h"
#include "game/gameplay/ChainInfo.h"

namespace game {

struct HudCommand {
  int32_t Kind = 0;
  int32_t Count = 0;
  int32_t BaseScore = 0;  // the score at the chain's start; the HUD does not read it
  int32_t Total = 0;
  int32_t ChainValue = 0;
  float Factor = 1.0f;

  HudCommand() = default;
  HudCommand(int32_t kind, int32_t count, int32_t baseScore, int32_t total, int32_t chainValue, float factor)
      : Kind(kind), Count(count), BaseScore(baseScore), Total(total), ChainValue(chainValue), Factor(factor) {}
  // The scorer's report, unchanged.
  explicit HudCommand(const ChainInfo& info)
      : HudCommand(info.Kind, info.Count, info.BaseScore, info.Score, info.ChainSum, info.Multiplier) {}
};

struct HudNumberValue {
  int32_t Value = 0;
};
struct HudChainResetValue {
  int32_t Value = 0;
};
struct LineupPulseValue {
  int32_t Position = 0;
};
struct LineupFlyValue {
  int32_t Position = 0;
};
struct LineupRefreshValue {
  int32_t Value = 0;
};
struct TopKindNotice {
  int32_t ObjectIndex = 0;
  engine::CancellationToken Token;  // not read by the HUD
};
struct RemainingTimeValue {
  float Seconds = 0.0f;
};
struct BonusSecondsValue {
  int32_t Seconds = 0;
};
}  // namespace game
