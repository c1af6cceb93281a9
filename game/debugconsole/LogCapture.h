#pragma once
// LogCapture: the console's own copy of the engine's log. One instance per process (Instance());
// it listens to messages from every thread, keeps the newest MaxEntries of them with their stack
// traces, types and times, and raises Changed on the logging thread after each change. Changed
// handlers run on whichever thread logged, so they must be cheap and thread-safe (set a flag).

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace game::debugconsole {

// One captured message. Time: seconds since the capture was created or last cleared.
struct LogEntry {
  std::string Message;
  std::string StackTrace;
  engine::LogType Type = engine::LogType::Log;
  float Time = 0.0f;
};

class LogCapture {
 public:
  // The newest entries kept; older ones are dropped as new ones arrive.
  static constexpr size_t MaxEntries = 10000;

  // The process-wide capture, created and registered with the engine's log on first use.
  static LogCapture& Instance();

  // A copy of the entries, oldest first, taken under the capture's lock.
  std::vector<LogEntry> Entries() const;
  // A copy of the newest count entries (fewer when fewer are kept), oldest first.
  std::vector<LogEntry> Newest(size_t count) const;
  size_t Count() const;

  // Stack-trace line prefixes to strip from the top of each captured trace (none by default).
  std::vector<std::string> StackFilters() const;
  void SetStackFilters(std::vector<std::string> filters);

  // Adds a handler of Changed (safe from any thread); returns its id for RemoveChanged.
  int AddChanged(std::function<void()> handler);
  void RemoveChanged(int id);

  // Empties the entries; times of later entries count from now. Raises Changed.
  void Clear();

  // Listens to the engine's log exactly once (a previous registration is removed first).
  void Register();
  void Unregister();

  // The text with leading lines removed while one of the filters starts it (passes repeat until
  // one removes nothing); unchanged without filters.
  static std::string StripStack(std::string stack, const std::vector<std::string>& filters);

 private:
  LogCapture() = default;
  void OnMessage(const engine::LogMessage& message);
  void RaiseChanged();

  mutable std::mutex m_lock;
  double m_clearedAt = 0.0;
  std::vector<std::string> m_stackFilters;
  std::vector<LogEntry> m_entries;  // a ring of MaxEntries once full; m_head is the oldest
  size_t m_head = 0;

  // Copied on write, so raising takes only a pointer under the lock.
  using Handlers = std::vector<std::pair<int, std::function<void()>>>;
  std::mutex m_handlersLock;
  std::shared_ptr<const Handlers> m_changed = std::make_shared<const Handlers>();
  int m_nextHandler = 1;

  std::mutex m_registerLock;
  int m_listener = 0;
};

}  // namespace game::debugconsole
