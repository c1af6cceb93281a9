/*
 * Resumes suspended coroutines at fixed points of the player loop. Enqueue fills a per-timing
 * queue directly, while other threads hand in work through mutex-guarded lists that a later drain
 * or the shutdown collects. Ensure ties the one process-wide state to the current engine before
 * Enqueue uses it. When that engine stops, queued coroutines are resumed early and linked waits
 * are cancelled, so that their awaits can end.
 */
#include "engine/task/TaskScheduler.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct Entry {
  std::coroutine_handle<> handle;
  int notBeforeFrame;  // drains in an earlier frame put the entry back
};

struct Queue {
  std::vector<Entry> items;
  std::vector<Entry> running;  // swapped with items for a drain; keeps its capacity
  std::mutex postedMutex;
  std::vector<std::coroutine_handle<>> posted;  // from other threads
};

struct State {
  uint64_t generation = 0;
  std::thread::id mainThread = std::this_thread::get_id();
  bool shuttingDown = false;
  Queue queues[static_cast<int>(PlayerLoopTiming::Count)];
  TaskScheduler::PendingWait* pending = nullptr;
  std::mutex releasesMutex;
  std::vector<Ref<Object>*> releases;  // references handed back by other threads
  std::atomic<bool> anyReleases{false};
};

State& S() {
  static State state;
  return state;
}

void MovePosted(Queue& q) {
  std::lock_guard lock(q.postedMutex);
  for (auto h : q.posted) q.items.push_back(Entry{h, 0});
  q.posted.clear();
}

// The flag keeps a drain with nothing to release off the mutex. The refs are deleted after
// unlocking, so a destructor run here can post another release without deadlock.
void DropReleases(State& s) {
  if (!s.anyReleases.load(std::memory_order_acquire)) return;
  std::vector<Ref<Object>*> releases;
  {
    std::lock_guard lock(s.releasesMutex);
    releases.swap(s.releases);
    s.anyReleases.store(false, std::memory_order_release);
  }
  for (Ref<Object>* r : releases) delete r;
}

void Drain(Queue& q) {
  DropReleases(S());
  MovePosted(q);
  if (q.items.empty()) return;
  // Coroutines that queue again while resuming go into items, so the vector being walked stays
  // unchanged and they wait for a later drain. An entry queued in frame 10 for the next frame has
  // notBeforeFrame 11: a drain in frame 10 puts it back, one in frame 11 resumes it.
  std::swap(q.items, q.running);
  const int frame = Time::FrameCount();
  for (const Entry& e : q.running) {
    if (e.notBeforeFrame > frame) {
      q.items.push_back(e);
    } else {
      e.handle.resume();  // task bodies catch their own exceptions
    }
  }
  q.running.clear();
}

bool AnyQueued(State& s) {
  for (auto& q : s.queues) {
    MovePosted(q);
    if (!q.items.empty()) return true;
  }
  return s.pending != nullptr;
}

void Shutdown() {
  State& s = S();
  s.shuttingDown = true;
  // Every resumed wait throws; a task that catches and waits again fails again at once, so this
  // settles in a few rounds. The bound only guards against a task that loops on caught cancellations.
  for (int round = 0; round < 64 && AnyQueued(s); ++round) {
    for (auto& q : s.queues) {
      MovePosted(q);
      std::swap(q.items, q.running);
      // notBeforeFrame is ignored here, as waiting for a later frame would be pointless.
      for (const Entry& e : q.running) e.handle.resume();
      q.running.clear();
    }
    // The head is read afresh each time because cancelling resumes code that may unlink or destroy
    // other waits; w itself may be gone after the call.
    while (TaskScheduler::PendingWait* w = s.pending) {
      TaskScheduler::RemovePending(w);
      w->CancelForShutdown();
    }
  }
  DropReleases(s);
  if (AnyQueued(s)) Log::Error("Tasks still waiting after the engine stopped; their frames are leaked");
  for (auto& q : s.queues) q.items.clear();
  s.pending = nullptr;
  // Stays set until another engine hooks the queues: later waits of this engine fail at once
  // (other shutdown hooks may still run tasks), and nothing registers with it again.
}

}  // namespace

// Does its set-up once per engine generation. The calling thread is recorded as the main thread,
// so an engine's first call has to come from there.
void TaskScheduler::Ensure() {
  Engine* engine = Engine::Current();
  if (!engine) throw InvalidOperationException("Awaiting the player loop needs a running engine");
  State& s = S();
  if (s.generation == engine->Generation()) return;
  s.generation = engine->Generation();
  s.mainThread = std::this_thread::get_id();
  s.shuttingDown = false;
  for (int i = 0; i < static_cast<int>(PlayerLoopTiming::Count); ++i) {
    const auto timing = static_cast<PlayerLoopTiming>(i);
    Queue* q = &s.queues[i];
    engine->Loop().Add(PhaseOf(timing), LoopOrderOf(timing), [q] { Drain(*q); });
  }
  engine->AddShutdownHook(&Shutdown);
}

// On false nothing was queued, so the caller must not stay suspended.
bool TaskScheduler::Enqueue(PlayerLoopTiming timing, std::coroutine_handle<> h, bool nextFrame) {
  Ensure();
  if (IsShuttingDown()) return false;
  const int notBefore = nextFrame ? Time::FrameCount() + 1 : 0;
  S().queues[static_cast<int>(timing)].items.push_back(Entry{h, notBefore});
  return true;
}

void TaskScheduler::Post(PlayerLoopTiming timing, std::coroutine_handle<> h) {
  if (IsShuttingDown()) Log::Warning("A task came back from the thread pool after the engine stopped");
  Queue& q = S().queues[static_cast<int>(timing)];
  std::lock_guard lock(q.postedMutex);
  q.posted.push_back(h);
}

void TaskScheduler::PostRelease(Ref<Object>* ref) noexcept {
  State& s = S();
  std::lock_guard lock(s.releasesMutex);
  s.releases.push_back(ref);
  s.anyReleases.store(true, std::memory_order_release);
}

bool TaskScheduler::IsMainThread() noexcept { return std::this_thread::get_id() == S().mainThread; }

// A stopped engine's flag no longer counts once another engine is current, even before Ensure has
// reset it.
bool TaskScheduler::IsShuttingDown() noexcept {
  const State& s = S();
  const Engine* engine = Engine::Current();
  return s.shuttingDown && engine && engine->Generation() == s.generation;
}

// Links at the head of an intrusive list; a source with several waiters is linked once, as
// repeated calls return early.
void TaskScheduler::AddPending(PendingWait* wait) noexcept {
  if (wait->m_linked) return;
  State& s = S();
  wait->m_prev = nullptr;
  wait->m_next = s.pending;
  if (s.pending) s.pending->m_prev = wait;
  s.pending = wait;
  wait->m_linked = true;
}

// Does nothing on an unlinked wait; CompletionState relies on this, unlinking in Complete and
// again in its destructor.
void TaskScheduler::RemovePending(PendingWait* wait) noexcept {
  if (!wait->m_linked) return;
  State& s = S();
  if (wait->m_prev) wait->m_prev->m_next = wait->m_next;
  else s.pending = wait->m_next;
  if (wait->m_next) wait->m_next->m_prev = wait->m_prev;
  wait->m_prev = wait->m_next = nullptr;
  wait->m_linked = false;
}

// Leaves out handles still in posted and those a running drain has taken.
int TaskScheduler::QueuedCount(PlayerLoopTiming timing) noexcept {
  return static_cast<int>(S().queues[static_cast<int>(timing)].items.size());
}

}  // namespace engine
