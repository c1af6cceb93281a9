#pragma once
// The engine's log: information, warnings, errors, assertions and exceptions. Callable from any thread.
// Every message goes to the sinks (stderr, on by default, and an optional file), one line
// "[Type] text" each, and then to the listeners, which run on the logging thread. A message logged
// by a listener from inside a listener call reaches the sinks but not the listeners (no recursion).
// Stack traces are captured only for messages that some listener will receive, so a message costs
// one formatted write when nobody listens; the sinks never print stack traces.

#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The kinds of log message, in a fixed order.
enum class LogType { Error, Assert, Warning, Log, Exception };

// How much stack trace a message of one LogType carries. ScriptOnly drops the frames inside Log
// and the trailing start-up frames of the C and C++ runtimes; Full keeps every frame backtrace() reports.
enum class StackTraceLogType { None, ScriptOnly, Full };

// One message as listeners receive it.
struct LogMessage {
  LogType type = LogType::Log;
  std::string text;
  std::string stackTrace;  // demangled backtrace_symbols() lines joined by '\n'; empty with None
};

class Log {
 public:
  using Listener = std::function<void(const LogMessage&)>;

  // Logs text as LogType::Log (Debug.Log).
  static void Info(std::string_view text);
  // Logs text as LogType::Warning (Debug.LogWarning).
  static void Warning(std::string_view text);
  // Logs text as LogType::Error (Debug.LogError).
  static void Error(std::string_view text);
  // Logs "<demangled dynamic type>: <what()>" as LogType::Exception (Debug.LogException).
  static void Exception(const std::exception& exception);
  // Like Exception(const std::exception&); a non-std exception logs its type name only.
  static void Exception(std::exception_ptr exception);
  // Logs message (or "Assertion failed" when empty) as LogType::Assert when condition is false.
  static void Assert(bool condition, std::string_view message = {});

  // Sets the stack trace kind that messages of type carry (Application.SetStackTraceLogType).
  static void SetStackTraceType(LogType type, StackTraceLogType stackTraceType);
  // The stack trace kind of type; ScriptOnly unless set.
  static StackTraceLogType GetStackTraceType(LogType type);

  // Adds a listener (Application.logMessageReceivedThreaded); returns its id for RemoveListener.
  static int AddListener(Listener listener);
  // Removes a listener; unknown ids are ignored. A call already running on another thread may finish.
  static void RemoveListener(int id);

  // Turns the stderr sink on or off (on at start).
  static void SetStderrSink(bool enabled);
  // Appends every further message to file (flushed per message), replacing any open file sink;
  // returns false and logs an error when the file cannot be opened. Parent folders are not created.
  static bool OpenFileSink(const std::filesystem::path& file);
  // Closes the file sink, if one is open.
  static void CloseFileSink();

  // Removes every listener, resets every stack trace kind to ScriptOnly and closes the file sink
  // (the stderr sink setting is kept).
  static void ResetForTests();

  // The name the sinks print for type: "Error", "Assert", "Warning", "Log", "Exception".
  static std::string_view TypeName(LogType type);
};

}  // namespace engine
