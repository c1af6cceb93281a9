/*
 * Writes log messages to stderr and an optional file, then hands them to registered listeners. The
 * public methods pass the text and their own return address to Emit, which writes the sinks first
 * and captures a stack trace only once it has found a listener to receive it. The shared state
 * sits in one LogState with two separate locks, one for the listener list and one for output.
 * Listeners run from a snapshot of the list with neither lock held, and a per-thread flag keeps
 * their own messages from reaching listeners again.
 */
#include "engine/core/Log.h"
#include "engine/core/Text.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace engine {
namespace {

// Must equal the number of LogType values, since a LogType is cast straight to an index into
// stackTraceTypes.
constexpr size_t TypeCount = 5;
constexpr int MaxFrames = 64;

struct ListenerEntry {
  int id;
  Log::Listener fn;
};
using ListenerList = std::vector<ListenerEntry>;

struct LogState {
  LogState() {
    for (auto& t : stackTraceTypes) t.store(StackTraceLogType::ScriptOnly, std::memory_order_relaxed);
  }

  // Listeners: an immutable snapshot replaced on change, so that dispatch runs without the lock and
  // listeners may log, add or remove listeners freely.
  std::mutex listenerMutex;
  std::shared_ptr<const ListenerList> listeners = std::make_shared<const ListenerList>();
  // Guarded by listenerMutex and not reset by ResetForTests, so the id of a removed listener is
  // not handed out again.
  int nextId = 1;
  // Lets Emit skip the mutex when nobody listens; it changes only while listenerMutex is held.
  std::atomic<bool> hasListeners{false};

  std::array<std::atomic<StackTraceLogType>, TypeCount> stackTraceTypes;

  // Sinks: one lock so that lines of different threads never interleave.
  std::mutex sinkMutex;
  std::atomic<bool> stderrSink{true};
  // Lock-free hint for whether file is set; WriteSinks checks the pointer itself again under
  // sinkMutex.
  std::atomic<bool> fileOpen{false};
  std::FILE* file = nullptr;
};

// Never destroyed: logging from static destructors and other threads at exit stays valid.
LogState& State() {
  static LogState& state = *new LogState();
  return state;
}

// True while this thread runs a listener: its own logs then go to the sinks only.
thread_local bool t_inListener = false;

std::string Demangle(const char* name) { return DemangleTypeName(name); }

std::string Describe(const std::exception& e) { return fmt::format("{}: {}", Demangle(typeid(e).name()), e.what()); }

void WriteSinks(LogType type, std::string_view text) {
  auto& s = State();
  const bool toStderr = s.stderrSink.load(std::memory_order_relaxed);
  if (!toStderr && !s.fileOpen.load(std::memory_order_relaxed)) return;
  const std::string line = fmt::format("[{}] {}\n", Log::TypeName(type), text);
  std::lock_guard lock(s.sinkMutex);
  if (toStderr) std::fwrite(line.data(), 1, line.size(), stderr);
  if (s.file) {
    std::fwrite(line.data(), 1, line.size(), s.file);
    std::fflush(s.file);
  }
}

// "module(mangled+0x1f) [0x...]" with the symbol demangled.
std::string DemangleFrame(const char* frame) {
  std::string_view line(frame);
  const auto open = line.find('(');
  const auto plus = open == std::string_view::npos ? open : line.find_first_of("+)", open);
  // For "app(_Z3foov+0x1f) [0x4011]" the text between '(' and '+' is demangled and the rest kept.
  // A frame without a symbol, such as "app(+0x1f)", or without parentheses is returned unchanged.
  if (plus == std::string_view::npos || plus == open + 1) return std::string(line);
  const std::string mangled(line.substr(open + 1, plus - open - 1));
  return fmt::format("{}{}{}", line.substr(0, open + 1), Demangle(mangled.c_str()), line.substr(plus));
}

// The frames below the program's own code: process and thread start-up in the C and C++ runtimes.
bool IsRuntimeStartFrame(std::string_view frame) {
  return frame.find("/libc.so") != std::string_view::npos || frame.find("/libstdc++.so") != std::string_view::npos ||
         frame.find("(_start+") != std::string_view::npos;
}

// callerAddress is the return address into the code that called the public Log function; with
// ScriptOnly the trace starts at that frame.
std::string CaptureStackTrace(LogType type, const void* callerAddress) {
  const auto kind = State().stackTraceTypes[static_cast<size_t>(type)].load(std::memory_order_relaxed);
  if (kind == StackTraceLogType::None) return {};
  std::array<void*, MaxFrames> frames{};
  const int count = backtrace(frames.data(), MaxFrames);
  int begin = 0;
  if (kind == StackTraceLogType::ScriptOnly) {
    for (int i = 0; i < count; ++i) {
      // If no frame matches, begin stays 0, and the trace keeps the frames inside Log rather than
      // being lost.
      if (frames[i] == callerAddress) {
        begin = i;
        break;
      }
    }
  }
  if (count <= begin) return {};
  // backtrace_symbols returns one malloc block holding both the pointers and the strings, so a
  // single free releases everything; it returns null when it cannot allocate.
  std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames.data() + begin, count - begin),
                                                       &std::free);
  if (!symbols) return {};
  std::vector<std::string> lines;
  for (int i = 0; i < count - begin; ++i) lines.push_back(DemangleFrame(symbols.get()[i]));
  // Trimming works from the outer end and stops at the first other frame, so a libc frame in the
  // middle, such as qsort calling back into the program, stays.
  if (kind == StackTraceLogType::ScriptOnly) {
    // The executable's _start (often without a symbol) sits below __libc_start_main.
    if (lines.size() >= 2 && lines[lines.size() - 2].find("__libc_start_main") != std::string::npos) lines.pop_back();
    while (!lines.empty() && IsRuntimeStartFrame(lines.back())) lines.pop_back();
  }
  std::string trace;
  for (const auto& line : lines) {
    if (!trace.empty()) trace += '\n';
    trace += line;
  }
  return trace;
}

void Emit(LogType type, std::string_view text, const void* callerAddress) {
  // The sinks come first, so the line is written even when a listener throws or this thread is
  // already inside one.
  WriteSinks(type, text);
  auto& s = State();
  if (t_inListener || !s.hasListeners.load(std::memory_order_acquire)) return;
  std::shared_ptr<const ListenerList> listeners;
  {
    // Only the pointer is copied. This shared_ptr keeps the snapshot alive if RemoveListener swaps
    // the list meanwhile, which is why a listener just removed may still get this message.
    std::lock_guard lock(s.listenerMutex);
    listeners = s.listeners;
  }
  if (listeners->empty()) return;
  const LogMessage message{type, std::string(text), CaptureStackTrace(type, callerAddress)};
  // Clears the flag on every way out, including an exception thrown while a listener's failure is
  // being reported; otherwise later messages of this thread would no longer reach listeners.
  struct Guard {
    Guard() { t_inListener = true; }
    ~Guard() { t_inListener = false; }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
  } guard;
  for (const auto& entry : *listeners) {
    try {
      entry.fn(message);
    } catch (const std::exception& e) {
      // Goes straight to the sinks, so a throwing listener neither stops the ones after it nor
      // disturbs the code that logged.
      WriteSinks(LogType::Exception, fmt::format("Log listener {} threw {}", entry.id, Describe(e)));
    } catch (...) {
      WriteSinks(LogType::Exception, fmt::format("Log listener {} threw a non-standard exception", entry.id));
    }
  }
}

}  // namespace

// The return address has to be taken here, in the public method: inside Emit it would point back
// into Log, and a ScriptOnly trace could not start at the caller.
void Log::Info(std::string_view text) { Emit(LogType::Log, text, __builtin_return_address(0)); }

void Log::Warning(std::string_view text) { Emit(LogType::Warning, text, __builtin_return_address(0)); }

void Log::Error(std::string_view text) { Emit(LogType::Error, text, __builtin_return_address(0)); }

void Log::Exception(const std::exception& exception) {
  Emit(LogType::Exception, Describe(exception), __builtin_return_address(0));
}

void Log::Exception(std::exception_ptr exception) {
  std::string text;
  // std::rethrow_exception requires a non-null pointer, so null is turned into text first.
  if (!exception) {
    text = "null exception_ptr";
  } else {
    try {
      std::rethrow_exception(exception);
    } catch (const std::exception& e) {
      text = Describe(e);
    } catch (...) {
      const std::type_info* type = abi::__cxa_current_exception_type();
      text = type ? Demangle(type->name()) : std::string("unknown exception");
    }
  }
  Emit(LogType::Exception, text, __builtin_return_address(0));
}

void Log::Assert(bool condition, std::string_view message) {
  if (condition) return;
  Emit(LogType::Assert, message.empty() ? std::string_view("Assertion failed") : message,
       __builtin_return_address(0));
}

void Log::SetStackTraceType(LogType type, StackTraceLogType stackTraceType) {
  State().stackTraceTypes[static_cast<size_t>(type)].store(stackTraceType, std::memory_order_relaxed);
}

StackTraceLogType Log::GetStackTraceType(LogType type) {
  return State().stackTraceTypes[static_cast<size_t>(type)].load(std::memory_order_relaxed);
}

int Log::AddListener(Listener listener) {
  auto& s = State();
  std::lock_guard lock(s.listenerMutex);
  // Copies the list instead of changing it, because Emit may be iterating the current one on
  // another thread without the lock.
  auto next = std::make_shared<ListenerList>(*s.listeners);
  const int id = s.nextId++;
  next->push_back({id, std::move(listener)});
  s.listeners = std::move(next);
  s.hasListeners.store(true, std::memory_order_release);
  return id;
}

void Log::RemoveListener(int id) {
  auto& s = State();
  std::shared_ptr<const ListenerList> old;  // released after the lock: a listener's destructor may log
  std::lock_guard lock(s.listenerMutex);
  auto next = std::make_shared<ListenerList>();
  for (const auto& entry : *s.listeners) {
    if (entry.id != id) next->push_back(entry);
  }
  s.hasListeners.store(!next->empty(), std::memory_order_release);
  old = std::exchange(s.listeners, std::move(next));
}

void Log::SetStderrSink(bool enabled) { State().stderrSink.store(enabled, std::memory_order_relaxed); }

bool Log::OpenFileSink(const std::filesystem::path& file) {
  std::FILE* opened = std::fopen(file.c_str(), "ae");  // append, close-on-exec
  if (!opened) {
    const int error = errno;
    // Reported before sinkMutex is taken, since Error locks it itself and std::mutex is not
    // recursive. A file sink that is already open stays in use.
    Error(fmt::format("Log: cannot open log file '{}': {}", file.string(), std::strerror(error)));
    return false;
  }
  auto& s = State();
  std::lock_guard lock(s.sinkMutex);
  if (s.file) std::fclose(s.file);
  s.file = opened;
  s.fileOpen.store(true, std::memory_order_relaxed);
  return true;
}

void Log::CloseFileSink() {
  auto& s = State();
  std::lock_guard lock(s.sinkMutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.fileOpen.store(false, std::memory_order_relaxed);
}

void Log::ResetForTests() {
  auto& s = State();
  // Declared outside the block so that the old listeners are destroyed after listenerMutex is
  // released.
  std::shared_ptr<const ListenerList> old;
  {
    std::lock_guard lock(s.listenerMutex);
    s.hasListeners.store(false, std::memory_order_release);
    old = std::exchange(s.listeners, std::make_shared<const ListenerList>());
  }
  for (size_t i = 0; i < TypeCount; ++i) SetStackTraceType(static_cast<LogType>(i), StackTraceLogType::ScriptOnly);
  CloseFileSink();
}

std::string_view Log::TypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

}  // namespace engine
