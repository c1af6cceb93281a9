#pragma once
// The player loop: one frame is a fixed sequence of named phases. Modules register their work at a
// phase with an order (lower runs first) instead of editing the loop. The FixedUpdate phase runs once
// per fixed step of the frame (zero or more times).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

enum class LoopPhase : uint8_t {
  Events,          // platform events and input
  Initialization,  // continuations at Initialization timing
  FixedUpdate,     // per fixed step: scripts, continuations, physics step, physics messages
  Update,          // continuations, tweens, Start + Update of scripts
  PreLateUpdate,   // animators, timelines, constraints
  LateUpdate,      // LateUpdate of scripts
  PostLateUpdate,  // continuations at PostLateUpdate timing
  Render,          // cameras in depth order, then UI
  EndOfFrame,      // end-of-frame continuations (screen capture)
  Cleanup,         // deferred destruction
  Count,
};

// Orders used within a phase, so modules agree on who runs first.
namespace LoopOrder {
constexpr int FixedScripts = 0;
constexpr int FixedContinuations = 100;
constexpr int PhysicsStep = 200;
constexpr int PhysicsMessages = 300;
constexpr int CancelTimers = -100;
constexpr int AssetLoads = -50;  // asset handles complete before the continuations that await them
constexpr int Continuations = 0;
constexpr int Tweens = 100;
constexpr int Scripts = 200;
constexpr int Animators = 0;
constexpr int Renderer = 0;
constexpr int UserInterface = 100;
constexpr int Destruction = 1000;
}  // namespace LoopOrder

class PlayerLoop {
 public:
  using Callback = std::function<void()>;

  // Adds work at a phase; returns an id for Remove. Same order: registration order.
  int Add(LoopPhase phase, int order, Callback callback);
  // Removes work by id (safe while the phase runs: it stops being called at once).
  void Remove(int id);
  // Runs the phase's work in order. An exception from one callback is logged and the rest run.
  void Run(LoopPhase phase);

 private:
  struct Entry {
    int id;
    int order;
    Callback callback;
    bool removed = false;
  };
  int m_running = 0;
  std::vector<std::unique_ptr<Entry>> m_phases[static_cast<int>(LoopPhase::Count)];
  size_t m_cursor[static_cast<int>(LoopPhase::Count)] = {};  // index of the running entry per phase
  bool m_phaseRunning[static_cast<int>(LoopPhase::Count)] = {};
  int m_nextId = 1;
};

}  // namespace engine
