#pragma once
// TimingLog: how long an action, an awaited task or a scope takes, written to the engine's log as
// information messages:
//   Measure / MeasureAsync:  "<name>: <whole milliseconds> ms"
//   TimingLogScope::End:     "<name> [<label>]: <milliseconds, 3 decimals> ms" (Dispose: label "end")

#include <functional>
#include <string>

#include "engine/task/Task.h"

namespace game::debugconsole {

namespace TimingLog {
// Runs action and logs its duration; an exception from it propagates and nothing is logged.
void Measure(const std::string& name, const std::function<void()>& action);
// Awaits the task that factory returns and logs how long it took.
engine::Task<> MeasureAsync(std::string name, std::function<engine::Task<>()> factory);
// The message texts, for tests and readers of the log.
std::string FormatMeasure(const std::string& name, long long milliseconds);
std::string FormatScope(const std::string& name, const std::string& label, float milliseconds);
}  // namespace TimingLog

// Measures from its creation; End logs the time so far under a label, Dispose (or destruction,
// once) under "end".
class TimingLogScope {
 public:
  explicit TimingLogScope(std::string name);
  ~TimingLogScope();
  TimingLogScope(const TimingLogScope&) = delete;
  TimingLogScope& operator=(const TimingLogScope&) = delete;

  void End(const std::string& label);
  void Dispose();

 private:
  std::string m_name;
  double m_start;
  bool m_disposed = false;
};

}  // namespace game::debugconsole
