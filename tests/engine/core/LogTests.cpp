/*
 * Checks how a logged message travels from the call to listeners and to a file. Listeners run on
 * the logging thread, and one that throws or logs again must not disturb delivery to the rest. The
 * log's state is global, so the fixture resets it before and after each test and keeps stderr
 * quiet in between. Most tests register a collecting listener, log, and then compare what arrived;
 * the file tests read the written lines back.
 */
#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"

namespace engine {
namespace {

// Collects what listeners receive; thread-safe.
struct Received {
  // Guards both vectors while listeners run. The tests read them without the lock, so logging must
  // have finished by then.
  std::mutex mutex;
  std::vector<LogMessage> messages;
  std::vector<std::thread::id> threads;

  // The returned function keeps a pointer to this object, so nothing may be logged through it once
  // the Received is gone.
  Log::Listener Listener() {
    return [this](const LogMessage& m) {
      std::lock_guard lock(mutex);
      messages.push_back(m);
      threads.push_back(std::this_thread::get_id());
    };
  }
};

class LogTests : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::ResetForTests();
    Log::SetStderrSink(false);
  }
  void TearDown() override {
    Log::ResetForTests();
    Log::SetStderrSink(true);
  }
};

TEST_F(LogTests, ListenerOnAnotherThreadReceivesOnceOnThatThread) {
  Received received;
  Log::AddListener(received.Listener());
  std::thread::id loggingThread;
  std::thread worker([&] {
    loggingThread = std::this_thread::get_id();
    Log::Warning("from worker");
  });
  // The join comes before the checks: it makes the worker's writes to loggingThread and to the
  // vectors visible here.
  worker.join();
  ASSERT_EQ(received.messages.size(), 1u);
  EXPECT_EQ(received.messages[0].type, LogType::Warning);
  EXPECT_EQ(received.messages[0].text, "from worker");
  EXPECT_EQ(received.threads[0], loggingThread);
}

TEST_F(LogTests, TypesAndTexts) {
  Received received;
  Log::AddListener(received.Listener());
  Log::Info("info");
  Log::Error("error");
  Log::Exception(std::runtime_error("boom"));
  Log::Exception(std::make_exception_ptr(InvalidOperationException("bad state")));
  // Not a std::exception, so there is no message to add and the text is the type name alone.
  Log::Exception(std::make_exception_ptr(42));
  // A condition that holds logs nothing, so the eight calls give seven messages.
  Log::Assert(true, "not logged");
  Log::Assert(false, "asserted");
  Log::Assert(false);
  const struct {
    LogType type;
    const char* text;
  } expected[] = {
      {LogType::Log, "info"},
      {LogType::Error, "error"},
      {LogType::Exception, "std::runtime_error: boom"},
      {LogType::Exception, "engine::InvalidOperationException: bad state"},
      {LogType::Exception, "int"},
      {LogType::Assert, "asserted"},
      {LogType::Assert, "Assertion failed"},
  };
  // An ASSERT, because the loop below would index past the end if messages were missing.
  ASSERT_EQ(received.messages.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(received.messages[i].type, expected[i].type) << i;
    EXPECT_EQ(received.messages[i].text, expected[i].text) << i;
  }
}

TEST_F(LogTests, RemovedListenerIsNotCalled) {
  Received kept, removed;
  Log::AddListener(kept.Listener());
  const int id = Log::AddListener(removed.Listener());
  Log::Info("one");
  Log::RemoveListener(id);
  Log::RemoveListener(id);  // unknown id: ignored
  Log::Info("two");
  EXPECT_EQ(kept.messages.size(), 2u);
  EXPECT_EQ(removed.messages.size(), 1u);
}

TEST_F(LogTests, StackTraceFollowsTheStackTraceType) {
  EXPECT_EQ(Log::GetStackTraceType(LogType::Log), StackTraceLogType::ScriptOnly);
  const struct {
    StackTraceLogType kind;
    bool hasTrace;
  } cases[] = {{StackTraceLogType::None, false}, {StackTraceLogType::ScriptOnly, true}, {StackTraceLogType::Full, true}};
  for (const auto& c : cases) {
    Received received;
    const int id = Log::AddListener(received.Listener());
    Log::SetStackTraceType(LogType::Log, c.kind);
    Log::Info("traced");
    // The listener points at this round's Received, so it has to go before the variable does; the
    // next round logs again.
    Log::RemoveListener(id);
    ASSERT_EQ(received.messages.size(), 1u);
    EXPECT_EQ(!received.messages[0].stackTrace.empty(), c.hasTrace) << static_cast<int>(c.kind);
  }
  // The last round left the type at Full, so this shows that a reset restores the default.
  Log::ResetForTests();
  EXPECT_EQ(Log::GetStackTraceType(LogType::Log), StackTraceLogType::ScriptOnly);
}

TEST_F(LogTests, ListenerThatLogsDoesNotRecurse) {
  int calls = 0;
  Log::AddListener([&](const LogMessage& m) {
    ++calls;
    // The nested message must not come back to this listener; if it did, each echo would cause
    // another.
    Log::Info(fmt::format("echo of {}", m.text));
    Log::AddListener([](const LogMessage&) {});  // changing listeners from a listener must not deadlock
  });
  Log::Info("hello");
  EXPECT_EQ(calls, 1);
}

TEST_F(LogTests, ThrowingListenerDoesNotStopOthers) {
  Received received;
  // Registered ahead of the collector, so delivery in that order reaches the collector only if the
  // exception is caught per listener.
  Log::AddListener([](const LogMessage&) { throw std::runtime_error("listener failed"); });
  Log::AddListener(received.Listener());
  Log::Info("still delivered");
  EXPECT_EQ(received.messages.size(), 1u);
}

TEST_F(LogTests, FileSinkAppendsLines) {
  // The process id keeps test runs that share the temporary directory from writing to the same
  // file.
  const auto file = std::filesystem::temp_directory_path() / fmt::format("tm-log-{}.log", getpid());
  // The sink appends, so lines left by an earlier run would spoil the comparison.
  std::filesystem::remove(file);
  ASSERT_TRUE(Log::OpenFileSink(file));
  Log::Info("first");
  Log::Warning("second");
  Log::CloseFileSink();
  Log::Info("not written");
  ASSERT_TRUE(Log::OpenFileSink(file));
  Log::Error("third");
  Log::CloseFileSink();

  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The file gets type and text only, without the stack trace that a listener receives. "first"
  // and "second" survive the second opening.
  EXPECT_EQ(lines, (std::vector<std::string>{"[Log] first", "[Warning] second", "[Error] third"}));
  std::filesystem::remove(file);
}

TEST_F(LogTests, FileSinkThatCannotOpenReportsAnError) {
  Received received;
  Log::AddListener(received.Listener());
  EXPECT_FALSE(Log::OpenFileSink("/nonexistent-dir-tm/x.log"));
  ASSERT_EQ(received.messages.size(), 1u);
  EXPECT_EQ(received.messages[0].type, LogType::Error);
  EXPECT_NE(received.messages[0].text.find("/nonexistent-dir-tm/x.log"), std::string::npos);
}

}  // namespace
}  // namespace engine
