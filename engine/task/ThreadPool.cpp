/*
 * Runs queued functions on a few shared worker threads, and moves coroutines onto them and back to
 * the main thread. A coroutine going out becomes a pool job that resumes its handle; one coming
 * back is handed to TaskScheduler, which resumes it at a drain of the chosen timing.
 */
#include "engine/task/ThreadPool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/task/TaskScheduler.h"

namespace engine {
namespace {

// A few workers, started on first use and joined at exit.
class Pool {
 public:
  Pool() {
    // Gives 2 to 4 workers: 16 hardware threads make 4, and a count of 0 (unknown) makes 2.
    const unsigned n = std::max(2u, std::min(4u, std::thread::hardware_concurrency()));
    for (unsigned i = 0; i < n; ++i) m_threads.emplace_back([this] { Run(); });
  }
  ~Pool() {
    {
      std::lock_guard lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    for (auto& t : m_threads) t.join();
  }
  void Post(std::function<void()> fn) {
    {
      std::lock_guard lock(m_mutex);
      m_work.push_back(std::move(fn));
    }
    m_wake.notify_one();
  }

 private:
  void Run() {
    for (;;) {
      std::function<void()> fn;
      {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_stop || !m_work.empty(); });
        // A stop alone does not end a worker: it leaves only when the queue is empty, so jobs
        // already queued still run before the destructor's joins return.
        if (m_work.empty()) return;
        fn = std::move(m_work.front());
        m_work.pop_front();
      }
      // Runs with the mutex released, so fn may post more work. An exception escaping the thread
      // would terminate the process, hence the log.
      try {
        fn();
      } catch (const std::exception& e) {
        Log::Exception(e);
      } catch (...) {
        Log::Exception(std::current_exception());
      }
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<std::function<void()>> m_work;
  bool m_stop = false;
  std::vector<std::thread> m_threads;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

}  // namespace

void PostToThreadPool(std::function<void()> fn) { ThePool().Post(std::move(fn)); }

void SwitchToThreadPoolAwaitable::await_suspend(std::coroutine_handle<> h) const {
  TaskScheduler::Ensure();  // so the way back knows the main thread
  // A worker may resume h before this call returns, so touch nothing of the coroutine after the
  // post.
  PostToThreadPool([h] { h.resume(); });
}

SwitchToThreadPoolAwaitable SwitchToThreadPool() { return {}; }

SwitchToMainThreadAwaitable::SwitchToMainThreadAwaitable(PlayerLoopTiming timing, CancellationToken token)
    : m_timing(timing), m_token(std::move(token)) {}

bool SwitchToMainThreadAwaitable::await_ready() const noexcept { return TaskScheduler::IsMainThread(); }

void SwitchToMainThreadAwaitable::await_suspend(std::coroutine_handle<> h) const { TaskScheduler::Post(m_timing, h); }

// The token is checked only here, after the switch, so cancelling does not shorten the wait.
void SwitchToMainThreadAwaitable::await_resume() const { m_token.ThrowIfCancellationRequested(); }

SwitchToMainThreadAwaitable SwitchToMainThread(PlayerLoopTiming timing, CancellationToken token) {
  return {timing, std::move(token)};
}

}  // namespace engine
