#pragma once
// GameFlowStatus: where a flow's run loop stands.

#include <cstdint>
#include <string_view>

namespace game {

enum class GameFlowStatus : int32_t {
  None = 0,                 // never run
  Running = 1,              // the loop runs the state at Index
  Finished = 2,             // the loop stops after the current state returns
  Interrupted = 3,          // a running loop runs the state at Index again; a finished flow accepts requests again
  TransitionRequested = 4,  // Index already names the next state
};

// "None", "Running", "Finished", "Interrupted" or "TransitionRequested".
constexpr std::string_view GameFlowStatusName(GameFlowStatus status) {
  switch (status) {
    case GameFlowStatus::None: return "None";
    case GameFlowStatus::Running: return "Running";
    case GameFlowStatus::Finished: return "Finished";
    case GameFlowStatus::Interrupted: return "Interrupted";
    case GameFlowStatus::TransitionRequested: return "TransitionRequested";
  }
  return "Unknown";
}

}  // namespace game
