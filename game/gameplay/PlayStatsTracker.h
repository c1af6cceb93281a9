#pragma once
// PlayStatsTracker: the chain scorer. Merges that follow one another within the chain window form
// a chain; each merge adds its points to the chain sum and the score is rebuilt as the score at the
// chain's start plus the chain sum times the multiplier of the chain's length. The chain closes when
// the window passes without a merge (a step sequence owned by AddMerge's owner) or on CloseChain.
// Every change goes to the listener; the score is kept by the sink. Main thread only.

#include <cstdint>

#include "engine/core/MonoBehaviour.h"
#include "game/framework/SequenceHandle.h"
#include "game/gameplay/ChainInfo.h"
#include "game/gameplay/GameParameters.h"
#include "game/gameplay/IChainListener.h"
#include "game/gameplay/IPlayResultSink.h"

namespace game {

class PlayStatsTracker {
 public:
  // All three must outlive the tracker.
  PlayStatsTracker(IPlayResultSink* sink, IChainListener* listener, const GameParameters* parameters);
  PlayStatsTracker(const PlayStatsTracker&) = delete;
  PlayStatsTracker& operator=(const PlayStatsTracker&) = delete;

  // Adds one merge of `points` to the open chain (opening one when idle), reports it and restarts
  // the window, bound to owner's lifetime.
  void AddMerge(int32_t points, engine::MonoBehaviour* owner);
  // Reports the closing (also of an empty chain: kind 3, count 0), keeps the best length, resets.
  void CloseChain();
  // BestChain = 0.
  void ResetBest() noexcept { m_bestChain = 0; }
  // The longest closed chain since the last ResetBest.
  int32_t BestChain() const noexcept { return m_bestChain; }

  // The ChainInfo kind of a chain of `merges`: open 0 -> 0, 1 -> 1, more -> 2; closed 0 or 1 -> 3, more -> 4.
  static int32_t ChainKindOf(int32_t merges, bool closed) noexcept;
  // chainSum x multiplier in single precision, truncated toward zero and held within int32.
  static int32_t ScaledSum(int32_t chainSum, float multiplier) noexcept;

 private:
  static void OnWindowEnd(PlayStatsTracker* self) { self->CloseChain(); }

  IPlayResultSink* m_sink;
  IChainListener* m_listener;
  const GameParameters* m_parameters;
  SequenceHandle m_windowSequence;
  int32_t m_baseScore = 0;
  int32_t m_chainSum = 0;
  int32_t m_chainCount = 0;
  float m_multiplier = 1.0f;
  int32_t m_bestChain = 0;
};

}  // namespace game
