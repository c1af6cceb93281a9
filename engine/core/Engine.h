#pragma once
// Engine: the running world. One engine runs at a time (Engine::Current()); constructing one
// starts play (static state reset, an empty active scene), destroying it stops play (every scene
// destroyed, shutdown hooks run). RunFrame advances one frame in the order of the player loop:
//   time; Events; Initialization; FixedUpdate per fixed step; Update (continuations, tweens,
//   Start, Update); PreLateUpdate; LateUpdate; PostLateUpdate; Render; EndOfFrame; Cleanup
//   (deferred destruction); then quit handling.
// Backends (headless, windowed) own an Engine and call RunFrame with their frame delta.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Ref.h"

namespace engine {

class MonoBehaviour;
class Object;
class Scene;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine, or null outside play.
  static Engine* Current() noexcept;
  // Unique per engine instance: modules that register loop work lazily compare it.
  uint64_t Generation() const noexcept { return m_generation; }

  PlayerLoop& Loop() noexcept { return m_loop; }

  // Runs one frame with the given unscaled delta in seconds (negative counts as 0).
  void RunFrame(float unscaledDeltaSeconds);

  // Sends OnApplicationFocus / OnApplicationPause to every active behaviour.
  void SendApplicationFocus(bool hasFocus);
  void SendApplicationPause(bool paused);

  // Runs fn when this engine stops, before the scenes are destroyed (newest first).
  void AddShutdownHook(std::function<void()> fn);

  // Cancels state after `seconds` of scaled time (CancellationTokenSource::CancelAfter).
  void ScheduleCancel(std::shared_ptr<detail::CancellationState> state, float seconds);

  // Number of behaviours currently receiving Update (for readouts and benchmarks).
  size_t ActiveBehaviourCount() const noexcept { return m_updateCount; }

 private:
  friend class Object;
  friend class Lifecycle;
  friend class SceneManager;
  friend class Application;

  void RegisterUpdate(MonoBehaviour* b);
  void UnregisterUpdate(MonoBehaviour* b);
  void QueueStart(MonoBehaviour* b);
  void QueueDestroy(Object* obj);
  void RunStarts();
  void Dispatch(void (MonoBehaviour::*fn)());
  void CompactUpdateList();
  void ProcessDestroyQueue();
  void CheckCancelTimers();
  void HandleQuit();
  void SendToBehaviours(const std::function<void(MonoBehaviour&)>& fn);

  uint64_t m_generation;
  PlayerLoop m_loop;

  std::vector<MonoBehaviour*> m_updateList;  // in enable order; null holes while iterating
  size_t m_updateCount = 0;
  int m_dispatchDepth = 0;
  bool m_updateHoles = false;
  std::vector<Ref<MonoBehaviour>> m_startQueue;
  std::vector<Ref<Object>> m_destroyQueue;

  struct CancelTimer {
    double deadline;
    std::weak_ptr<detail::CancellationState> state;
  };
  std::vector<CancelTimer> m_cancelTimers;
  std::vector<std::function<void()>> m_shutdownHooks;

  // Scenes: loaded in load order; the don't-destroy-on-load scene apart.
  std::vector<Ref<Scene>> m_scenes;
  Ref<Scene> m_dontDestroyScene;
  Scene* m_activeScene = nullptr;

 public:
  // Frame clock (read through engine::Time).
  struct Clock {
    double time = 0, unscaledTime = 0, fixedTime = 0, fixedAccumulator = 0;
    double levelLoadTime = 0;  // scaled time when the last single scene load finished
    float deltaTime = 0, unscaledDeltaTime = 0;
    float timeScale = 1, fixedDeltaTime = 0.02f, maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    bool inFixedStep = false;
  };
  Clock& FrameClock() noexcept { return m_clock; }

 private:
  Clock m_clock;
  bool m_quitHandled = false;
};

}  // namespace engine
