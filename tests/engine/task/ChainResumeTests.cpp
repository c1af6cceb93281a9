// One completion resuming a long chain of awaiting tasks: the hand-over from each finished task to
// the one awaiting it does not grow the stack, in every build type.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/task/Tasks.h"
#include "engine/testing/TestWorld.h"

using engine::Task;
using engine::TaskCompletionSource;
using engine::TaskStatus;

namespace {

// Each link lets go of the one it awaited once resumed, so no frame owns the whole chain.
Task<int> AddOne(Task<int> inner) {
  int v = 0;
  try {
    v = co_await inner;
  } catch (...) {
    inner = Task<int>();
    throw;
  }
  inner = Task<int>();
  co_return v + 1;
}
Task<> Pass(Task<> inner) {
  co_await inner;
  inner = Task<>();
}

// Also the inline order: each link runs in the call of the completion, before it returns.
TEST(ChainResumeTest, OneCompletionResumesTwoHundredThousandLinksInline) {
  constexpr int Links = 200'000;
  for (bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "failing" : "succeeding");
    TaskCompletionSource<int> source;
    Task<int> chain = source.Task();
    for (int i = 0; i < Links; ++i) chain = AddOne(std::move(chain));
    EXPECT_FALSE(chain.IsCompleted());
    if (fail) {
      source.TrySetException(std::make_exception_ptr(engine::IOException("at the root")));
      ASSERT_TRUE(chain.IsCompleted());
      EXPECT_THROW(chain.GetResult(), engine::IOException);
    } else {
      source.TrySetResult(0);
      ASSERT_TRUE(chain.IsCompleted());
      EXPECT_EQ(chain.GetResult(), Links);
    }
  }
  TaskCompletionSource<> unit;
  Task<> chain = unit.Task();
  for (int i = 0; i < Links; ++i) chain = Pass(std::move(chain));
  unit.TrySetResult();
  EXPECT_EQ(chain.Status(), TaskStatus::Succeeded);
}

// A completion made by a resumed link (another chain's source) still resumes that chain inline.
Task<> CompleteOther(Task<> inner, TaskCompletionSource<>& other, std::vector<std::string>& log) {
  co_await std::move(inner);
  log.push_back("before other");
  other.TrySetResult();
  log.push_back("after other");
}
Task<> Note(Task<> inner, std::vector<std::string>& log, std::string what) {
  co_await std::move(inner);
  log.push_back(std::move(what));
}

TEST(ChainResumeTest, CompletionsInsideAResumedLinkStayInline) {
  TaskCompletionSource<> first, second;
  std::vector<std::string> log;
  Task<> a = CompleteOther(first.Task(), second, log);
  Task<> b = Note(second.Task(), log, "other resumed");
  Task<> c = Note(std::move(a), log, "first chain done");
  first.TrySetResult();
  EXPECT_EQ(log, (std::vector<std::string>{"before other", "other resumed", "after other", "first chain done"}));
  EXPECT_TRUE(b.IsCompleted());
  EXPECT_TRUE(c.IsCompleted());
}

}  // namespace
