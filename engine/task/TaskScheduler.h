#pragma once
// TaskScheduler: the queues of suspended tasks, one per PlayerLoopTiming, drained by the player loop.
// Used by the awaitables of this module; game code awaits Yield, Delay and friends instead.
//
// - A continuation queued while its timing's queue is being drained runs at the next drain (the next
//   frame, or the next fixed step); continuations of one drain run first in, first out.
// - The queues hook into an engine lazily, the first time something is queued while it runs.
// - When the engine stops, every pending wait fails with OperationCanceledException, so suspended
//   tasks unwind and free their frames before the scenes are destroyed.
// - Outside play nothing can be queued: Ensure throws InvalidOperationException.

#include <coroutine>

#include "engine/core/Ref.h"
#include "engine/task/PlayerLoopTiming.h"

namespace engine {

class Object;

class TaskScheduler {
 public:
  // A wait that is not in a queue (a completion source with waiters): failed at shutdown.
  class PendingWait {
   public:
    // Fails the wait with cancellation; called on the main thread while the engine stops.
    virtual void CancelForShutdown() = 0;

    virtual ~PendingWait() = default;

   private:
    friend class TaskScheduler;
    PendingWait* m_prev = nullptr;
    PendingWait* m_next = nullptr;
    bool m_linked = false;
  };

  // Hooks the queues into the running engine; throws InvalidOperationException outside play.
  static void Ensure();
  // Queues h to resume at the next drain of timing (main thread). With nextFrame, a drain in the
  // frame of the call is skipped. Throws InvalidOperationException outside play. Returns false (not
  // queued: resume at once, the wait fails) while the engine stops.
  static bool Enqueue(PlayerLoopTiming timing, std::coroutine_handle<> h, bool nextFrame = false);
  // Queues h from any thread to resume on the main thread at the next drain of timing.
  static void Post(PlayerLoopTiming timing, std::coroutine_handle<> h);
  // From any thread: hands over an engine object's reference, dropped on the main thread at the
  // next drain of any timing (or when the engine stops). Takes ownership of ref.
  static void PostRelease(Ref<Object>* ref) noexcept;
  // True on the thread that runs the engine (the thread that last hooked the queues).
  static bool IsMainThread() noexcept;
  // True while the engine stops: every wait then fails with cancellation.
  static bool IsShuttingDown() noexcept;
  // Registers / unregisters a wait to be failed at shutdown (main thread).
  static void AddPending(PendingWait* wait) noexcept;
  static void RemovePending(PendingWait* wait) noexcept;
  // Continuations queued at timing and not yet run (for tests and readouts).
  static int QueuedCount(PlayerLoopTiming timing) noexcept;
};

}  // namespace engine
