#pragma once
// The points of the frame at which a suspended task can resume, after the task kit's timings. Each maps
// to one phase of the player loop (PlayerLoop.h); continuations of one timing run in queue order.

#include <cstdint>

#include "engine/core/PlayerLoop.h"

namespace engine {

enum class PlayerLoopTiming : uint8_t {
  Initialization,  // LoopPhase::Initialization, before the fixed steps
  FixedUpdate,     // LoopPhase::FixedUpdate, once per fixed step, after the scripts' FixedUpdate
  Update,          // LoopPhase::Update, before tweens, Start and the scripts' Update
  PreLateUpdate,   // LoopPhase::PreLateUpdate, with the animators
  PostLateUpdate,  // LoopPhase::PostLateUpdate, after the scripts' LateUpdate
  EndOfFrame,      // LoopPhase::EndOfFrame, after rendering
  Count,
};

// The player-loop phase where continuations of timing run.
constexpr LoopPhase PhaseOf(PlayerLoopTiming timing) {
  switch (timing) {
    case PlayerLoopTiming::Initialization: return LoopPhase::Initialization;
    case PlayerLoopTiming::FixedUpdate: return LoopPhase::FixedUpdate;
    case PlayerLoopTiming::Update: return LoopPhase::Update;
    case PlayerLoopTiming::PreLateUpdate: return LoopPhase::PreLateUpdate;
    case PlayerLoopTiming::PostLateUpdate: return LoopPhase::PostLateUpdate;
    default: return LoopPhase::EndOfFrame;
  }
}

// The order within the phase (LoopOrder) at which continuations of timing run.
constexpr int LoopOrderOf(PlayerLoopTiming timing) {
  return timing == PlayerLoopTiming::FixedUpdate ? LoopOrder::FixedContinuations : LoopOrder::Continuations;
}

}  // namespace engine
