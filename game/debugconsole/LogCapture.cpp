/*
 * Copies engine log messages into a bounded ring and tells subscribers that it changed. The
 * engine's listener leads into OnMessage, which stores an entry under m_lock and then calls
 * RaiseChanged; Entries and Newest copy entries out under the same lock. Entries, handlers and the
 * listener registration each have their own mutex. Handlers run with neither m_lock nor
 * m_handlersLock held, so they can read the capture or change the subscriptions without a
 * deadlock.
 */
#include "game/debugconsole/LogCapture.h"

#include <algorithm>
#include <chrono>

namespace game::debugconsole {
namespace {

// Real time since the process started; readable from any thread.
double RealSeconds() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

LogCapture& LogCapture::Instance() {
  // Never destroyed: other threads may still log while the process exits.
  static LogCapture* capture = [] {
    // The first call fixes the clock's zero point, so it comes before Register, after which a
    // message may ask for the time.
    RealSeconds();
    auto* c = new LogCapture();
    c->Register();
    return c;
  }();
  return *capture;
}

std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(m_lock);
  std::vector<LogEntry> out;
  out.reserve(m_entries.size());
  // While the ring fills, m_head is 0 and this is plain order; once full, the size equals
  // MaxEntries and the index wraps from the last slot to slot 0.
  for (size_t i = 0; i < m_entries.size(); ++i) out.push_back(m_entries[(m_head + i) % m_entries.size()]);
  return out;
}

std::vector<LogEntry> LogCapture::Newest(size_t count) const {
  std::lock_guard lock(m_lock);
  const size_t size = m_entries.size();
  const size_t n = std::min(count, size);
  std::vector<LogEntry> out;
  out.reserve(n);
  for (size_t i = size - n; i < size; ++i) out.push_back(m_entries[(m_head + i) % size]);
  return out;
}

size_t LogCapture::Count() const {
  std::lock_guard lock(m_lock);
  return m_entries.size();
}

std::vector<std::string> LogCapture::StackFilters() const {
  std::lock_guard lock(m_lock);
  return m_stackFilters;
}

void LogCapture::SetStackFilters(std::vector<std::string> filters) {
  std::lock_guard lock(m_lock);
  m_stackFilters = std::move(filters);
}

int LogCapture::AddChanged(std::function<void()> handler) {
  std::lock_guard lock(m_handlersLock);
  const int id = m_nextHandler++;
  auto handlers = std::make_shared<Handlers>(*m_changed);
  handlers->emplace_back(id, std::move(handler));
  m_changed = std::move(handlers);
  return id;
}

// A raise already under way holds the previous list, so the handler may still run after this
// returns.
void LogCapture::RemoveChanged(int id) {
  std::lock_guard lock(m_handlersLock);
  auto handlers = std::make_shared<Handlers>(*m_changed);
  std::erase_if(*handlers, [id](const auto& h) { return h.first == id; });
  m_changed = std::move(handlers);
}

void LogCapture::Clear() {
  {
    std::lock_guard lock(m_lock);
    m_entries.clear();
    // Refilling appends with push_back, which needs the oldest entry at slot 0.
    m_head = 0;
    m_clearedAt = RealSeconds();
  }
  RaiseChanged();
}

void LogCapture::Register() {
  std::lock_guard lock(m_registerLock);
  if (m_listener) engine::Log::RemoveListener(m_listener);
  m_listener = engine::Log::AddListener([this](const engine::LogMessage& m) { OnMessage(m); });
}

void LogCapture::Unregister() {
  std::lock_guard lock(m_registerLock);
  if (m_listener) engine::Log::RemoveListener(m_listener);
  m_listener = 0;
}

std::string LogCapture::StripStack(std::string stack, const std::vector<std::string>& filters) {
  if (filters.empty()) return stack;
  bool removed = true;
  // Passes repeat because a later filter can expose a line for an earlier one: with filters "A"
  // and "B", "B1\nA1\nC" loses B1 in the first pass and A1 in the second, leaving "C". A last line
  // without a line feed is kept.
  while (removed) {
    removed = false;
    for (const auto& filter : filters) {
      if (!stack.starts_with(filter)) continue;
      const size_t lf = stack.find('\n');
      if (lf == std::string::npos) continue;
      stack.erase(0, lf + 1);
      removed = true;
    }
  }
  return stack;
}

void LogCapture::OnMessage(const engine::LogMessage& message) {
  {
    std::lock_guard lock(m_lock);
    LogEntry entry{message.text, StripStack(message.stackTrace, m_stackFilters), message.type,
                   static_cast<float>(RealSeconds() - m_clearedAt)};
    if (m_entries.size() < MaxEntries) {
      m_entries.push_back(std::move(entry));
    } else {
      m_entries[m_head] = std::move(entry);
      m_head = (m_head + 1) % MaxEntries;
    }
  }
  RaiseChanged();
}

void LogCapture::RaiseChanged() {
  std::shared_ptr<const Handlers> handlers;
  {
    std::lock_guard lock(m_handlersLock);
    handlers = m_changed;
  }
  for (const auto& h : *handlers) h.second();
}

}  // namespace game::debugconsole
