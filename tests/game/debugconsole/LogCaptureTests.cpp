/*
 * Checks that messages sent through engine::Log arrive in LogCapture with their type and stack
 * trace, under load from several threads and past the size limit, and that stack filters and
 * TimingLog output work on the same path. The capture is one shared instance that outlives each
 * test, so the fixture registers it and resets its filters and entries before every fixture test.
 * The tests then log, and read the result back with Entries().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/testing/TestWorld.h"
#include "game/debugconsole/LogCapture.h"
#include "game/debugconsole/TimingLog.h"

namespace game::debugconsole {
namespace {

using engine::Log;
using engine::LogType;

class LogCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderrSink(false);
    capture.Register();  // the test world removed every listener
    // Filters set by one test would otherwise still strip the stack traces of the next.
    capture.SetStackFilters({});
    capture.Clear();
  }
  void TearDown() override { Log::SetStderrSink(true); }

  // Built before SetUp runs, which is why registering the capture in SetUp comes late enough to
  // last.
  engine::testing::TestWorld world;
  LogCapture& capture = LogCapture::Instance();
};

TEST_F(LogCaptureTest, MessagesFromEightThreadsAreAllKeptAndAnnounced) {
  // Atomic, so the callback may run on any of the logging threads.
  std::atomic<bool> changed{false};
  const int id = capture.AddChanged([&] { changed.store(true); });
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t] {
      // Gives each message its own number from 0 to 7999, for example t = 3 and i = 42 give 3042.
      // A set of 8000 texts then proves that none was lost or doubled.
      for (int i = 0; i < 1000; ++i) Log::Info(std::to_string(t * 1000 + i));
    });
  }
  for (auto& th : threads) th.join();
  // The callback refers to a local variable, so it has to be removed before the test returns.
  capture.RemoveChanged(id);
  const auto entries = capture.Entries();
  ASSERT_EQ(entries.size(), 8000u);
  std::set<std::string> seen;
  for (const auto& e : entries) seen.insert(e.Message);
  EXPECT_EQ(seen.size(), 8000u);
  EXPECT_TRUE(changed.load());
}

TEST_F(LogCaptureTest, KeepsTheNewestEntriesOnly) {
  // Logs the numbers 0 to MaxEntries + 4. The five oldest, 0 to 4, are pushed out, so the first
  // one left is 5.
  for (size_t i = 0; i < LogCapture::MaxEntries + 5; ++i) Log::Info(std::to_string(i));
  const auto entries = capture.Entries();
  ASSERT_EQ(entries.size(), LogCapture::MaxEntries);
  EXPECT_EQ(entries.front().Message, "5");
  EXPECT_EQ(entries.back().Message, std::to_string(LogCapture::MaxEntries + 4));
}

TEST_F(LogCaptureTest, TypesStackTracesAndClear) {
  Log::Warning("w");
  Log::Error("e");
  auto entries = capture.Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Type, LogType::Warning);
  EXPECT_EQ(entries[1].Type, LogType::Error);
  EXPECT_FALSE(entries[1].StackTrace.empty());
  capture.Clear();
  EXPECT_EQ(capture.Count(), 0u);
  Log::Info("after");
  entries = capture.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_LT(entries[0].Time, 1.0f);
}

// Filters are tried on the leading line only, and stripping stops once that line matches none. In
// the last case "x" matches nothing, so the "a1" below it stays.
TEST(LogCaptureStripStack, RemovesFilteredLinesUntilNoneMatch) {
  struct Case {
    std::string stack;
    std::vector<std::string> filters;
    std::string expected;
  };
  const Case cases[] = {
      {"a1\nb2\nc3", {}, "a1\nb2\nc3"},
      // The second filter matches only once the first line is gone: passes repeat.
      {"a1\nb2\nc3", {"b", "a"}, "c3"},
      {"a1\nb2\nc3", {"a", "b"}, "c3"},
      // A last line without a line feed stays.
      {"a1", {"a"}, "a1"},
      {"x\na1\nb2", {"a"}, "x\na1\nb2"},
  };
  for (const auto& c : cases) EXPECT_EQ(LogCapture::StripStack(c.stack, c.filters), c.expected) << c.stack;
}

TEST_F(LogCaptureTest, FiltersApplyToCapturedStackTraces) {
  Log::Error("with stack");
  const std::string full = capture.Entries().at(0).StackTrace;
  const size_t lf = full.find('\n');
  // A trace without a line feed would never be stripped, so the comparison below needs at least
  // one.
  ASSERT_NE(lf, std::string::npos);
  // Takes up to eight characters from the start of the real trace, so the filter matches its first
  // line whatever the platform prints there.
  capture.SetStackFilters({full.substr(0, std::min<size_t>(lf, 8))});
  capture.Clear();
  Log::Error("with stack");
  const std::string stripped = capture.Entries().at(0).StackTrace;
  EXPECT_LT(stripped.size(), full.size());
}

TEST_F(LogCaptureTest, TimingLogWritesItsMessages) {
  TimingLog::Measure("load", [] {});
  {
    TimingLogScope scope("scope");
    // End logs at once under its own label, and the destructor logs "end" at the closing brace.
    // With the one line from Measure that makes three entries, so the scope must close before they
    // are read.
    scope.End("half");
  }
  const auto entries = capture.Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Message, "load: 0 ms");
  EXPECT_TRUE(entries[1].Message.starts_with("scope [half]: ")) << entries[1].Message;
  EXPECT_TRUE(entries[2].Message.starts_with("scope [end]: ")) << entries[2].Message;
  EXPECT_TRUE(entries[2].Message.ends_with(" ms"));
  EXPECT_EQ(TimingLog::FormatScope("n", "l", 1.5f), "n [l]: 1.500 ms");
}

}  // namespace
}  // namespace game::debugconsole
