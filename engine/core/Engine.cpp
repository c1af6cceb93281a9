/*
 * Runs the world frame by frame: advances the clocks, then runs the player loop's phases, into
 * which the constructor has placed the script, timer and destruction steps. Enabled behaviours sit
 * in one update list, and those not yet started also in a start queue that must drain before
 * Dispatch will call them. Callbacks may enable, disable or destroy behaviours, so that list is
 * walked by index, removals leave null holes, and compaction waits until the outermost pass ends.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
std::atomic<uint64_t> g_generation{0};
}  // namespace

namespace detail {
void ResetApplicationState();
void NoteRealtimeStart();
void SetApplicationFocus(bool focused);
void SetApplicationPaused(bool paused);
}  // namespace detail

// The generation is taken before the check, so a refused second engine still uses up a number. The
// throw leaves g_current as it was, since no destructor runs.
Engine::Engine() : m_generation(++g_generation) {
  if (g_current) throw InvalidOperationException("an engine is already running");
  g_current = this;
  detail::ResetApplicationState();
  detail::NoteRealtimeStart();
  ResetStaticState();

  // Starts run here as well as in Update, because fixed steps come earlier in the frame and
  // Dispatch skips a behaviour that has not started.
  m_loop.Add(LoopPhase::FixedUpdate, LoopOrder::FixedScripts, [this] {
    RunStarts();
    Dispatch(&MonoBehaviour::FixedUpdate);
  });
  m_loop.Add(LoopPhase::Update, LoopOrder::CancelTimers, [this] { CheckCancelTimers(); });
  m_loop.Add(LoopPhase::Update, LoopOrder::Scripts, [this] {
    RunStarts();
    Dispatch(&MonoBehaviour::Update);
  });
  m_loop.Add(LoopPhase::LateUpdate, LoopOrder::Scripts, [this] { Dispatch(&MonoBehaviour::LateUpdate); });
  m_loop.Add(LoopPhase::Cleanup, LoopOrder::Destruction, [this] { ProcessDestroyQueue(); });

  Scene* first = new Scene("Untitled");
  m_scenes.emplace_back(first);
  m_activeScene = first;
}

Engine::~Engine() {
  // g_current is still set here, so hooks and the teardown callbacks below can reach this engine
  // through Current().
  for (auto it = m_shutdownHooks.rbegin(); it != m_shutdownHooks.rend(); ++it) Lifecycle::Guarded(*it);
  m_shutdownHooks.clear();
  // Destroy every scene (the don't-destroy-on-load scene last), then whatever was queued.
  auto scenes = m_scenes;
  for (auto& s : scenes) Object::DestroyImmediate(s.Raw());
  if (m_dontDestroyScene) Object::DestroyImmediate(m_dontDestroyScene.Raw());
  ProcessDestroyQueue();
  m_scenes.clear();
  m_dontDestroyScene = nullptr;
  m_activeScene = nullptr;
  m_startQueue.clear();
  m_cancelTimers.clear();
  ResetStaticState();
  g_current = nullptr;
  detail::ResetApplicationState();
}

Engine* Engine::Current() noexcept { return g_current; }

void Engine::RunFrame(float unscaledDeltaSeconds) {
  Clock& c = m_clock;
  const float unscaled = unscaledDeltaSeconds > 0 ? unscaledDeltaSeconds : 0.0f;
  ++c.frameCount;
  c.unscaledDeltaTime = unscaled;
  c.unscaledTime += unscaled;
  // One slow frame must not launch the simulation into a spiral.
  c.deltaTime = std::min(unscaled, c.maximumDeltaTime) * c.timeScale;
  // With scale 1 and the default cap, a 0.5 s frame adds 0.5 to unscaledTime but about 0.333 here.
  c.time += c.deltaTime;

  m_loop.Run(LoopPhase::Events);
  m_loop.Run(LoopPhase::Initialization);

  // At the default 0.02 s step, a 0.05 s frame starting from an empty accumulator runs two steps
  // and carries about 0.01 s into the next frame.
  c.fixedAccumulator += c.deltaTime;
  // A small tolerance keeps 1/60 s frames from losing a step to rounding.
  while (c.fixedDeltaTime > 0 && c.fixedAccumulator + 1e-7 >= c.fixedDeltaTime) {
    c.fixedAccumulator -= c.fixedDeltaTime;
    c.fixedTime += c.fixedDeltaTime;
    c.inFixedStep = true;
    m_loop.Run(LoopPhase::FixedUpdate);
    c.inFixedStep = false;
  }

  m_loop.Run(LoopPhase::Update);
  m_loop.Run(LoopPhase::PreLateUpdate);
  m_loop.Run(LoopPhase::LateUpdate);
  m_loop.Run(LoopPhase::PostLateUpdate);
  m_loop.Run(LoopPhase::Render);
  m_loop.Run(LoopPhase::EndOfFrame);
  m_loop.Run(LoopPhase::Cleanup);
  HandleQuit();
}

void Engine::RegisterUpdate(MonoBehaviour* b) {
  if (b->m_updateIndex >= 0) return;
  b->m_updateIndex = static_cast<int>(m_updateList.size());
  m_updateList.push_back(b);
  ++m_updateCount;
  if (!b->m_started) QueueStart(b);
}

void Engine::UnregisterUpdate(MonoBehaviour* b) {
  if (b->m_updateIndex < 0) return;
  // A hole instead of an erase keeps the indexes of the others valid for a pass in progress.
  m_updateList[static_cast<size_t>(b->m_updateIndex)] = nullptr;
  b->m_updateIndex = -1;
  --m_updateCount;
  m_updateHoles = true;
  if (m_dispatchDepth == 0) CompactUpdateList();
}

// Closes the holes in place and renumbers: A, null, C becomes A, C, with C's index going from 2 to
// 1. The write position never passes the read position, so no unread entry is overwritten.
void Engine::CompactUpdateList() {
  if (!m_updateHoles) return;
  size_t out = 0;
  for (MonoBehaviour* b : m_updateList) {
    if (!b) continue;
    b->m_updateIndex = static_cast<int>(out);
    m_updateList[out++] = b;
  }
  m_updateList.resize(out);
  m_updateHoles = false;
}

void Engine::QueueStart(MonoBehaviour* b) {
  if (b->m_startQueued || b->m_started) return;
  b->m_startQueued = true;
  m_startQueue.emplace_back(b);
}

void Engine::RunStarts() {
  if (m_startQueue.empty()) return;
  // Index loop: a Start may enable further behaviours, which start in this pass too.
  for (size_t i = 0; i < m_startQueue.size(); ++i) {
    MonoBehaviour* b = m_startQueue[i].Raw();
    // Cleared before the checks, so a behaviour skipped as disabled can be queued again when
    // RegisterUpdate next takes it.
    b->m_startQueued = false;
    if (b->IsDestroyed() || b->m_started || !b->IsActiveAndEnabled()) continue;
    b->m_started = true;
    Lifecycle::Guarded([b] { b->Start(); });
  }
  m_startQueue.clear();
}

void Engine::Dispatch(void (MonoBehaviour::*fn)()) {
  ++m_dispatchDepth;
  // Behaviours enabled during the pass wait for the next frame (they need Start first).
  const size_t n = m_updateList.size();
  for (size_t i = 0; i < n; ++i) {
    MonoBehaviour* b = m_updateList[i];
    if (!b || !b->m_started) continue;
    // The callee may destroy itself, its object or its scene: keep it alive through the call.
    Ref<MonoBehaviour> keep(b);
    Lifecycle::Guarded([b, fn] { (b->*fn)(); });
  }
  if (--m_dispatchDepth == 0) CompactUpdateList();
}

void Engine::QueueDestroy(Object* obj) { m_destroyQueue.emplace_back(obj); }

void Engine::ProcessDestroyQueue() {
  // Index loop: OnDestroy may destroy more objects; they go in this pass too.
  for (size_t i = 0; i < m_destroyQueue.size(); ++i) {
    Object* obj = m_destroyQueue[i].Raw();
    obj->m_destroyQueued = false;
    // With a parent and its child both queued, destroying the parent takes the child along, and
    // the child's own entry is then skipped.
    if (!obj->IsBeingDestroyed()) obj->DestroyNow();
  }
  m_destroyQueue.clear();
}

// The deadline is in scaled time, so a timeScale of 0 holds it back. The timer keeps just a weak
// pointer and does not extend the state's life.
void Engine::ScheduleCancel(std::shared_ptr<detail::CancellationState> state, float seconds) {
  if (seconds <= 0) {
    state->Cancel();
    return;
  }
  m_cancelTimers.push_back(CancelTimer{m_clock.time + seconds, state});
}

void Engine::CheckCancelTimers() {
  if (m_cancelTimers.empty()) return;
  std::vector<std::shared_ptr<detail::CancellationState>> due;
  auto& timers = m_cancelTimers;
  for (auto it = timers.begin(); it != timers.end();) {
    auto s = it->state.lock();
    if (!s || s->cancelled) {
      it = timers.erase(it);
    } else if (m_clock.time + 1e-9 >= it->deadline) {
      due.push_back(std::move(s));
      it = timers.erase(it);
    } else {
      ++it;
    }
  }
  // Cancelled after the walk, since a callback that schedules another timer would change the
  // vector being iterated.
  for (auto& s : due) s->Cancel();
}

void Engine::SendToBehaviours(const std::function<void(MonoBehaviour&)>& fn) {
  ++m_dispatchDepth;
  const size_t n = m_updateList.size();
  for (size_t i = 0; i < n; ++i) {
    MonoBehaviour* b = m_updateList[i];
    // Unlike Dispatch, this also reaches behaviours whose Start has not run.
    if (!b) continue;
    Ref<MonoBehaviour> keep(b);  // alive through its own callback, whatever it destroys
    Lifecycle::Guarded([&] { fn(*b); });
  }
  if (--m_dispatchDepth == 0) CompactUpdateList();
}

void Engine::SendApplicationFocus(bool hasFocus) {
  detail::SetApplicationFocus(hasFocus);
  SendToBehaviours([hasFocus](MonoBehaviour& b) { b.OnApplicationFocus(hasFocus); });
}

void Engine::SendApplicationPause(bool paused) {
  detail::SetApplicationPaused(paused);
  SendToBehaviours([paused](MonoBehaviour& b) { b.OnApplicationPause(paused); });
}

void Engine::AddShutdownHook(std::function<void()> fn) { m_shutdownHooks.push_back(std::move(fn)); }

}  // namespace engine
