// The ranking manager's initialisation: a stop by cancellation ends it quietly, any other failure
// is logged and reaches the caller.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/core/CancellationToken.h"
#include "engine/core/Exceptions.h"
#include "engine/task/Task.h"
#include "engine/task/Waits.h"
#include "engine/testing/TestWorld.h"
#include "game/services/ranking/RankingManager.h"

namespace {

// An online service that takes two frames to come up, or fails after one.
class SlowService : public game::IRankingService {
 public:
  explicit SlowService(bool fail) : m_fail(fail) {}
  bool IsInitialized() const override { return m_initialized; }
  engine::Task<bool> InitializeAsync(engine::CancellationToken token) override {
    // Both waits take the token, so a stop is noticed at either frame. The failure comes between
    // them, after one frame.
    co_await engine::NextFrame(token);
    if (m_fail) throw std::runtime_error("the service is down");
    co_await engine::NextFrame(token);
    m_initialized = true;
    co_return true;
  }
  // The three calls below only complete the interface; they answer at once with default values, as
  // this test looks at the start alone.
  engine::Task<game::RankingTopRead> GetTopEntriesAsync(std::string, engine::CancellationToken) override {
    co_return game::RankingTopRead{};
  }
  engine::Task<game::RankingOwnRead> GetOwnEntryAsync(std::string, engine::CancellationToken) override {
    co_return game::RankingOwnRead{};
  }
  engine::Task<game::RankingUpload> UploadScoreAsync(std::string, int32_t, std::vector<int32_t>,
                                                     engine::CancellationToken) override {
    co_return game::RankingUpload{};
  }
  void Dispose() override {}

 private:
  bool m_fail;
  bool m_initialized = false;
};

TEST(RankingManagerTest, InitialisationLogsFailuresButNotAnEarlyStop) {
  const struct Case {
    const char* name;
    bool cancel;
    bool fail;
    engine::TaskStatus status;
    int exceptionLogs;
  } cases[] = {
      {"completes", false, false, engine::TaskStatus::Succeeded, 0},
      {"stopped early by its token", true, false, engine::TaskStatus::Canceled, 0},
      {"the service fails", false, true, engine::TaskStatus::Faulted, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::TestWorld world;
    // There is no local ranking and there are no boards, so the outcome of the start depends on
    // the service alone.
    game::RankingManager manager(nullptr, std::make_unique<SlowService>(c.fail), {});
    engine::CancellationTokenSource source;
    engine::Task<bool> init = manager.InitializeAsync(source.Token());
    // Cancelled after the start but before the first step, while the service waits for its first
    // frame.
    if (c.cancel) source.Cancel();
    // The longest way through the service takes two frames, so three are enough for all the cases.
    world.Step(3);
    ASSERT_TRUE(init.IsCompleted());
    // Reads the status and not the result, because the result of a faulted task would throw here.
    // The runtime_error reaches the caller, unlike the RankingException of a service that cannot
    // start.
    EXPECT_EQ(init.Status(), c.status);
    EXPECT_EQ(world.CountLogs(engine::LogType::Exception), c.exceptionLogs);
  }
}

}  // namespace
