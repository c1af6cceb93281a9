/*
 * Measures elapsed time on the steady clock, which does not jump when the system time is set, and
 * logs the result. Measure and MeasureAsync report whole milliseconds once the work has finished,
 * while a scope keeps its start in seconds and reports fractions.
 */
#include "game/debugconsole/TimingLog.h"

#include <chrono>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace game::debugconsole {
namespace {

double NowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

long long WholeMilliseconds(std::chrono::steady_clock::time_point start) {
  // The cast truncates: 1.9 ms is reported as 1.
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

std::string TimingLog::FormatMeasure(const std::string& name, long long milliseconds) {
  return fmt::format("{}: {} ms", name, milliseconds);
}

std::string TimingLog::FormatScope(const std::string& name, const std::string& label, float milliseconds) {
  return fmt::format("{} [{}]: {:.3f} ms", name, label, milliseconds);
}

void TimingLog::Measure(const std::string& name, const std::function<void()>& action) {
  const auto start = std::chrono::steady_clock::now();
  action();
  engine::Log::Info(FormatMeasure(name, WholeMilliseconds(start)));
}

engine::Task<> TimingLog::MeasureAsync(std::string name, std::function<engine::Task<>()> factory) {
  const auto start = std::chrono::steady_clock::now();
  // The name and factory are by-value parameters, so they live in the coroutine frame across this
  // suspension. An exception here skips the log line.
  co_await factory();
  engine::Log::Info(FormatMeasure(name, WholeMilliseconds(start)));
}

TimingLogScope::TimingLogScope(std::string name) : m_name(std::move(name)), m_start(NowSeconds()) {}

TimingLogScope::~TimingLogScope() { Dispose(); }

void TimingLogScope::End(const std::string& label) {
  // Seconds become milliseconds: 0.0125 s prints as "12.500 ms". Intermediate calls leave m_start
  // alone, so each label shows the time since creation.
  engine::Log::Info(TimingLog::FormatScope(m_name, label, static_cast<float>((NowSeconds() - m_start) * 1000.0)));
}

void TimingLogScope::Dispose() {
  if (m_disposed) return;
  // Set before logging, so the destructor after an explicit Dispose adds no second "end" line.
  m_disposed = true;
  End("end");
}

}  // namespace game::debugconsole
