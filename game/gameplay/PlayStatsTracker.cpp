/*
 * Scores merges in chains. Each merge rebuilds the score from the score at the chain's start, so a
 * growing multiplier applies to the whole chain sum and not just to the newest points. The result
 * goes to the sink first and then to the listener, while a delayed sequence, replaced at each
 * merge, closes the chain.
 */
#include "game/gameplay/PlayStatsTracker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/framework/Sequencer.h"

namespace game {

PlayStatsTracker::PlayStatsTracker(IPlayResultSink* sink, IChainListener* listener, const GameParameters* parameters)
    : m_sink(sink), m_listener(listener), m_parameters(parameters) {}

int32_t PlayStatsTracker::ChainKindOf(int32_t merges, bool closed) noexcept {
  if (closed) return merges < 2 ? 3 : 4;
  if (merges == 0) return 0;
  return merges == 1 ? 1 : 2;
}

int32_t PlayStatsTracker::ScaledSum(int32_t chainSum, float multiplier) noexcept {
  const float product = static_cast<float>(chainSum) * multiplier;
  // A float beyond int32 (or NaN) has no defined conversion: hold it at the nearest end.
  if (std::isnan(product)) return 0;
  constexpr float Low = -2147483648.0f;  // exactly representable
  constexpr float High = 2147483648.0f;  // first float above the int32 range
  if (product <= Low) return std::numeric_limits<int32_t>::min();
  if (product >= High) return std::numeric_limits<int32_t>::max();
  // The cast drops the fraction: 15 x 1.5 = 22.5 gives 22.
  return static_cast<int32_t>(product);
}

void PlayStatsTracker::AddMerge(int32_t points, engine::MonoBehaviour* owner) {
  const int32_t n = m_chainCount;
  float m = 1.0f;
  if (n == 0) {
    m_baseScore = m_sink->GetScore();
  } else {
    // The second merge of a chain reads index 0, the third index 1.
    m = m_parameters->GetMultiplier(n - 1);
  }
  m_chainSum += points;
  // Base 100, merges of 10 and 20 and a multiplier of 1.5 give 100 + 45 = 145. The 64-bit sum is
  // clamped below instead of overflowing.
  const int64_t sum = static_cast<int64_t>(m_baseScore) + ScaledSum(m_chainSum, m);
  const auto score = static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  m_sink->SetScore(score);
  m_listener->OnScoreChanged(score);
  m_chainCount = n + 1;
  m_multiplier = m;
  m_listener->OnChainInfo(
      ChainInfo(m_chainCount == 1 ? 1 : 2, m_chainCount, m_baseScore, m_sink->GetScore(), m_chainSum, m_multiplier));
  m_windowSequence = Sequencer::Start(m_windowSequence, owner)
                         .AppendDelay(m_parameters->ChainWindowSeconds())
                         .AppendCallback<PlayStatsTracker>(this, &PlayStatsTracker::OnWindowEnd);
  if (m_chainCount > 1) m_listener->OnChainStep(n - 1);
}

void PlayStatsTracker::CloseChain() {
  m_listener->OnChainInfo(
      ChainInfo(m_chainCount < 2 ? 3 : 4, m_chainCount, m_baseScore, m_sink->GetScore(), m_chainSum, m_multiplier));
  m_bestChain = std::max(m_bestChain, m_chainCount);
  m_chainCount = 0;
  m_baseScore = 0;
  m_chainSum = 0;
  m_multiplier = 1.0f;
  // After a direct close, a window left running would report a second, empty close.
  m_windowSequence.KillAndClear();
}

}  // namespace game
