// The ranking manager over a scripted online service: the local reads and their caches, the fetches
// and what they leave in the caches on every way out, the upload's choice of leaderboards, the
// statuses of the errors, and the start with an online service that cannot start.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/task/Task.h"
#include "engine/task/Waits.h"
#include "engine/testing/TestWorld.h"
#include "game/services/ranking/NullRankingService.h"
#include "game/services/ranking/RankingCategory.h"
#include "game/services/ranking/RankingException.h"
#include "game/services/ranking/RankingManager.h"

namespace game {
namespace {

using engine::testing::TestWorld;

// The name doubles as the suffix of the board's leaderboards, so a board named "_B" is served by
// the leaderboards that end in "_B".
struct TestBoard final : IRankingBoard {
  explicit TestBoard(std::string name) : name(std::move(name)) {}
  std::string BoardName() const override { return name; }
  std::string name;
};

// One scripted answer: a status with its payload, or a time-out error.
struct Answer {
  // The timeout flag wins over the status: when it is set the service throws and never returns the
  // status. An own read uses only the first of the entries.
  RankingStatus status = RankingStatus::Success;
  std::vector<RankingEntry> entries;
  bool timeout = false;
};

// Answers a frame later with the answer scripted for the leaderboard name (status 1, no entries,
// when none is), and records every call.
class ScriptedService final : public IRankingService {
 public:
  bool IsInitialized() const override { return initialized; }
  engine::Task<bool> InitializeAsync(engine::CancellationToken) override {
    // The throw comes before the flag is set. It is kept in the task and reaches whoever awaits
    // it.
    if (failInit) throw RankingException("the store's stats are not available");
    initialized = true;
    co_return true;
  }
  engine::Task<RankingTopRead> GetTopEntriesAsync(std::string name, engine::CancellationToken token) override {
    // Recorded before the wait, so a call that later times out or is cancelled is in the list too.
    calls.push_back("top " + name);
    // The one-frame wait takes the token, which gives a test the chance to cancel while the
    // request is still open.
    co_await engine::NextFrame(token);
    const Answer answer = top[name];
    if (answer.timeout) throw engine::TimeoutException("no answer from " + name);
    // A status other than success carries no list at all, while success with no entries carries an
    // empty list; the tests tell these two apart.
    if (answer.status != RankingStatus::Success) co_return RankingTopRead{answer.status, std::nullopt};
    co_return RankingTopRead{answer.status, answer.entries};
  }
  engine::Task<RankingOwnRead> GetOwnEntryAsync(std::string name, engine::CancellationToken token) override {
    calls.push_back("own " + name);
    co_await engine::NextFrame(token);
    const Answer answer = own[name];
    if (answer.timeout) throw engine::TimeoutException("no answer from " + name);
    // An own read has no optional part: without a scripted entry it returns a default one, and
    // only the status tells whether it means anything.
    co_return RankingOwnRead{answer.status, answer.entries.empty() ? RankingEntry{} : answer.entries.front()};
  }
  engine::Task<RankingUpload> UploadScoreAsync(std::string name, int32_t score, std::vector<int32_t> details,
                                               engine::CancellationToken token) override {
    calls.push_back("upload " + name + " " + std::to_string(score));
    // Grows by one item for each upload. It is not emptied when a test clears the calls, so the
    // two lists share their indexes only until then.
    uploadedDetails.push_back(details);
    co_await engine::NextFrame(token);
    co_return RankingUpload{uploadStatus, std::make_shared<NullUploadResult>()};
  }
  void Dispose() override { disposed = true; }

  bool initialized = true;
  bool failInit = false;
  bool disposed = false;
  std::map<std::string, Answer> top;
  std::map<std::string, Answer> own;
  RankingStatus uploadStatus = RankingStatus::Success;
  std::vector<std::string> calls;
  std::vector<std::vector<int32_t>> uploadedDetails;
};

// Tied to the suffix of boardB, so it only names that board's leaderboards: position 0 gives
// "AllTime_B".
std::string Name(int position) { return RankingCategoryNames::LeaderboardName(position, "_B"); }
// Maps the positions 0 to 2 to the categories 1 to 3. Key 0 of the caches is thereby left free for
// the local results.
RankingCategory Online(int position) { return RankingCategoryNames::OnlineCategories()[static_cast<size_t>(position)]; }

class RankingManagerFetchTest : public ::testing::Test {
 protected:
  // The raw pointers are taken before the unique_ptrs move into the manager. The manager owns both
  // objects from then on, so service and local are valid only as long as it lives.
  void SetUp() override {
    auto scripted = std::make_unique<ScriptedService>();
    service = scripted.get();
    auto localRanking = std::make_unique<LocalRanking>(10);
    local = localRanking.get();
    manager = std::make_unique<RankingManager>(std::move(localRanking), std::move(scripted),
                                               std::vector<std::shared_ptr<IRankingBoard>>{boardA, boardB});
  }
  void Initialise() {
    engine::Task<bool> init = manager->InitializeAsync({});
    ASSERT_TRUE(world.StepUntil([&] { return init.IsCompleted(); }, 10));
    ASSERT_TRUE(init.GetResult());
  }
  // Takes the task by value, so a task held in a variable has to be moved in. It uses EXPECT
  // because ASSERT cannot be used in a function that returns a value. An error kept in the task
  // comes out of GetResult.
  template <class T>
  T Run(engine::Task<T> task) {
    EXPECT_TRUE(world.StepUntil([&] { return task.IsCompleted(); }, 60));
    return task.GetResult();
  }
  // Looks only into the cache and starts no fetch, so it shows what the last fetch left behind for
  // that position.
  RankingEntriesResult Top(int position) { return manager->TopEntriesCaches().GetOrCreate(*boardB).Get(Online(position)); }
  RankingEntryResult Own(int position) { return manager->OwnEntryCaches().GetOrCreate(*boardB).Get(Online(position)); }

  // Declared first and so destroyed last: the manager and its services go before the world they
  // run in.
  TestWorld world;
  std::shared_ptr<TestBoard> boardA = std::make_shared<TestBoard>("");
  std::shared_ptr<TestBoard> boardB = std::make_shared<TestBoard>("_B");
  ScriptedService* service = nullptr;
  LocalRanking* local = nullptr;
  std::unique_ptr<RankingManager> manager;
};

TEST_F(RankingManagerFetchTest, LocalReadsBuildRowsAndCacheThemUnderKeyZero) {
  // Before the start the list read answers with a status, while the best entry and the adding
  // throw; callers have to handle both ways.
  EXPECT_EQ(manager->GetLocalTopEntries(*boardA).Status(), RankingStatus::NotInitialized);
  EXPECT_THROW(manager->GetLocalBestEntry(*boardA), RankingException);
  EXPECT_THROW(manager->TryAddLocalScore(*boardA, 1, 1), RankingException);
  Initialise();

  // An empty board is no failure: the status is None and there is no list, yet the result is still
  // cached under key 0.
  const RankingEntriesResult empty = manager->GetLocalTopEntries(*boardA);
  EXPECT_EQ(empty.Status(), RankingStatus::None);
  EXPECT_FALSE(empty.Entries().has_value());
  EXPECT_TRUE(manager->TopEntriesCaches().GetOrCreate(*boardA).Contains(0));
  // With no score to show, the best entry is a default one and not an error.
  EXPECT_EQ(manager->GetLocalBestEntry(*boardA), RankingEntry{});

  // The lower score is added first, so the ranks below must come from the sorted list and not from
  // the order of adding.
  EXPECT_TRUE(manager->TryAddLocalScore(*boardB, 500, 7));
  EXPECT_TRUE(manager->TryAddLocalScore(*boardB, 900, 3));
  EXPECT_TRUE(manager->GetLocalTopEntries(*boardA).Status() == RankingStatus::None) << "boards keep apart";
  const RankingEntriesResult top = manager->GetLocalTopEntries(*boardB);
  ASSERT_EQ(top.Status(), RankingStatus::Success);
  // The fields are name, rank, score and extra value. Local rows have an empty name, and the rank
  // is the place in the list counted from 1.
  EXPECT_EQ(*top.Entries(), (std::vector<RankingEntry>{{"", 1, 900, 3}, {"", 2, 500, 7}}));
  EXPECT_EQ(manager->GetLocalBestEntry(*boardB), (RankingEntry{"", 1, 900, 3}));
  // Filled by the GetLocalBestEntry call just above, which caches its result as the list read
  // does.
  EXPECT_EQ(manager->OwnEntryCaches().GetOrCreate(*boardB).Get(0).Status(), RankingStatus::Success);

  // This board was not given to the manager's constructor, so it has no local list and adding to
  // it throws, while asking for its cached state still works.
  TestBoard stranger("_X");
  EXPECT_THROW(manager->TryAddLocalScore(stranger, 1, 1), engine::ArgumentOutOfRangeException);
  EXPECT_TRUE(manager->HasNoFailedCategory(stranger)) << "its caches are made on first use";
  EXPECT_EQ(world.CountLogs(engine::LogType::Exception), 3);
}

TEST_F(RankingManagerFetchTest, UploadGoesOnlyToTheLeaderboardsTheScoreImproves) {
  Initialise();
  // The own scores of the three leaderboards are 100, 300 and 50. A score of 200 beats the first
  // and the third, so positions 0 and 2 are uploaded to and position 1 is skipped.
  const std::vector<RankingEntry> own{{"", 1, 100, 0}, {"", 1, 300, 0}, {"", 1, 50, 0}};
  EXPECT_EQ(Run(manager->UploadScoreAsync(*boardB, 200, {4, 5, 6}, own, {})), RankingStatus::Success);
  EXPECT_EQ(service->calls, (std::vector<std::string>{"upload " + Name(0) + " 200", "upload " + Name(2) + " 200"}));
  EXPECT_EQ(service->uploadedDetails[1], (std::vector<int32_t>{4, 5, 6}));
  service->calls.clear();
  // 50 only equals the third own score, and an equal score is no improvement. With nothing to
  // upload the answer is None and the service is not called.
  EXPECT_EQ(Run(manager->UploadScoreAsync(*boardB, 50, {4, 5, 6}, own, {})), RankingStatus::None);
  EXPECT_TRUE(service->calls.empty());

  service->uploadStatus = RankingStatus::Failed;
  // 400 beats all three, so three uploads would follow if the first one did not fail.
  EXPECT_EQ(Run(manager->UploadScoreAsync(*boardB, 400, {}, own, {})), RankingStatus::Failed);
  EXPECT_EQ(service->calls.size(), 1u) << "the first failure ends the upload";
  EXPECT_EQ(Run(manager->UploadScoreAsync(*boardB, 400, {}, {}, {})), RankingStatus::Failed)
      << "no own entries to compare with: an error, reported as status 2";
}

TEST_F(RankingManagerFetchTest, ATopFetchStoppedAtThe2ndLeaderboardLeavesItsMarks) {
  Initialise();
  // Position 0 answers well, position 1 answers with a time-out status, and position 2 is never
  // reached.
  service->top[Name(0)] = {RankingStatus::Success, {{"Ann", 1, 10, 2}}};
  service->top[Name(1)] = {RankingStatus::TimedOut};
  RankingBoardResult result = Run(manager->FetchTopEntriesAsync(*boardB, {}));
  EXPECT_EQ(result.Status(), RankingStatus::TimedOut);
  // The first leaderboard was read, but a stopped fetch returns no categories; that good result is
  // found only in the cache.
  EXPECT_FALSE(result.Categories().has_value());
  EXPECT_EQ(Top(0).Status(), RankingStatus::Success);
  EXPECT_EQ(Top(0).Entries()->front().Name, "Ann");
  // A time-out that comes back as a status is written over the mark of its category. Position 2
  // still has the Failed mark it was given before its turn came.
  EXPECT_EQ(Top(1).Status(), RankingStatus::TimedOut);
  EXPECT_EQ(Top(2).Status(), RankingStatus::Failed);
  EXPECT_FALSE(manager->HasNoFailedCategory(*boardB));

  // This time the service throws the time-out instead of returning it. The fetch gives the same
  // status and logs one warning, but the exception skips the cache write for this category.
  service->top[Name(1)] = {RankingStatus::Success, {}, true};
  result = Run(manager->FetchTopEntriesAsync(*boardB, {}));
  EXPECT_EQ(result.Status(), RankingStatus::TimedOut);
  EXPECT_EQ(world.CountLogs(engine::LogType::Warning), 1);
  EXPECT_TRUE(world.HasLog(engine::LogType::Warning, "no answer from " + Name(1)));
  EXPECT_EQ(Top(1).Status(), RankingStatus::Failed) << "the mark set before the read stays";

  // None does not stop a fetch: the remaining leaderboard is read and the whole result is a
  // success.
  service->top[Name(1)] = {RankingStatus::None};
  result = Run(manager->FetchTopEntriesAsync(*boardB, {}));
  ASSERT_EQ(result.Status(), RankingStatus::Success);
  ASSERT_EQ(result.Categories()->size(), 3u);
  EXPECT_EQ((*result.Categories())[1].Status(), RankingStatus::None);
  EXPECT_TRUE((*result.Categories())[2].Entries().has_value()) << "status 1 with an empty list";
  EXPECT_TRUE(manager->HasNoFailedCategory(*boardB)) << "a later good fetch clears the marks";
}

TEST_F(RankingManagerFetchTest, OwnFetchCachesEachCategoryAndStopsAtAFailure) {
  Initialise();
  service->own[Name(0)] = {RankingStatus::Success, {{"Me", 120, 900, 4}}};
  // Position 2 has no script and so succeeds with a default entry, which lets this fetch run to
  // its end.
  service->own[Name(1)] = {RankingStatus::None};
  RankingEntriesResult result = Run(manager->FetchOwnEntriesAsync(*boardB, {}));
  ASSERT_EQ(result.Status(), RankingStatus::Success);
  // The entries are in the order of the positions. The rank is the service's own and may lie far
  // outside the top list.
  EXPECT_EQ(result.Entries()->at(0).Rank, 120);
  EXPECT_EQ(Own(0).Entry().Score, 900);
  EXPECT_EQ(Own(1).Status(), RankingStatus::None);

  // The same category was cached as None by the first fetch; the failure must replace that, and
  // not leave the old result standing.
  service->own[Name(1)] = {RankingStatus::Failed};
  result = Run(manager->FetchOwnEntriesAsync(*boardB, {}));
  EXPECT_EQ(result.Status(), RankingStatus::Failed);
  EXPECT_EQ(Own(1).Status(), RankingStatus::Failed);
  // The first fetch asked for position 2 and its calls are still in the list, so the last call
  // shows where the second one stopped.
  EXPECT_EQ(service->calls.back(), "own " + Name(1)) << "position 2 is not asked";
  EXPECT_FALSE(manager->HasNoFailedCategory(*boardB));
}

TEST_F(RankingManagerFetchTest, ErrorsBecomeStatuses) {
  Initialise();
  // Cancelled by the caller: 2.
  engine::CancellationTokenSource cancel;
  // The token is cancelled before any frame is stepped, while the request still waits for its
  // frame. The caller gets a status and no exception, but one is logged.
  engine::Task<RankingBoardResult> cancelled = manager->FetchTopEntriesAsync(*boardB, cancel.Token());
  cancel.Cancel();
  EXPECT_EQ(Run(std::move(cancelled)).Status(), RankingStatus::Failed);
  EXPECT_EQ(world.CountLogs(engine::LogType::Exception), 1);
  // The online service not initialised: 4 from all three, nothing asked.
  service->initialized = false;
  service->calls.clear();
  EXPECT_EQ(Run(manager->FetchTopEntriesAsync(*boardB, {})).Status(), RankingStatus::NotInitialized);
  EXPECT_EQ(Run(manager->FetchOwnEntriesAsync(*boardB, {})).Status(), RankingStatus::NotInitialized);
  // Three default own entries are passed, so the answer comes from the service's state and not
  // from a lack of entries to compare with.
  EXPECT_EQ(Run(manager->UploadScoreAsync(*boardB, 1, {}, {{}, {}, {}}, {})), RankingStatus::NotInitialized);
  EXPECT_TRUE(service->calls.empty());
  // One from the cancelled fetch and one from each of the three refused calls.
  EXPECT_EQ(world.CountLogs(engine::LogType::Exception), 4);
}

TEST_F(RankingManagerFetchTest, AnOnlineServiceThatCannotStartLeavesTheRankingsLocal) {
  // Both flags are needed: the scripted service counts as initialised by default, so a failed
  // start alone would still leave it looking ready.
  service->initialized = false;
  service->failInit = true;
  // The helper expects a true result, so the RankingException from the service must not fail the
  // manager's own start.
  Initialise();
  EXPECT_TRUE(local->IsInitialized()) << "the saved data is loaded all the same";
  EXPECT_TRUE(world.HasLog(engine::LogType::Warning, "offline"));
  EXPECT_EQ(world.CountLogs(engine::LogType::Exception), 1);
  EXPECT_EQ(Run(manager->FetchOwnEntriesAsync(*boardA, {})).Status(), RankingStatus::NotInitialized);
  EXPECT_TRUE(manager->TryAddLocalScore(*boardA, 10, 1));

  manager->Dispose();
  // The manager still owns the service after Dispose, so the pointer can be read here; it would
  // dangle once the manager is destroyed.
  EXPECT_TRUE(service->disposed);
  EXPECT_FALSE(local->IsInitialized());
  EXPECT_EQ(manager->TopEntriesCaches().Count(), 0u);
}

TEST(RankingManagerNullServiceTest, FetchesSucceedWithNothingInEveryCategory) {
  TestWorld world;
  auto board = std::make_shared<TestBoard>("");
  RankingManager manager(std::make_unique<LocalRanking>(10), std::make_unique<NullRankingService>(), {board});
  engine::Task<bool> init = manager.InitializeAsync({});
  ASSERT_TRUE(world.StepUntil([&] { return init.IsCompleted(); }, 10));
  engine::Task<RankingBoardResult> top = manager.FetchTopEntriesAsync(*board, {});
  engine::Task<RankingEntriesResult> own = manager.FetchOwnEntriesAsync(*board, {});
  engine::Task<RankingStatus> upload = manager.UploadScoreAsync(*board, 10, {0, 0, 1}, {{}, {}, {}}, {});
  // No frame is stepped after the three calls, so with the null service each of them must be
  // complete on return.
  ASSERT_TRUE(top.IsCompleted() && own.IsCompleted() && upload.IsCompleted());
  const RankingBoardResult topResult = top.GetResult();
  ASSERT_EQ(topResult.Status(), RankingStatus::Success);
  // The fetch as a whole succeeds while each category is None, and None does not count as failed
  // in the last check.
  for (const RankingEntriesResult& c : *topResult.Categories()) EXPECT_EQ(c.Status(), RankingStatus::None);
  EXPECT_EQ(own.GetResult().Status(), RankingStatus::Success);
  EXPECT_EQ(upload.GetResult(), RankingStatus::Success);
  EXPECT_TRUE(manager.HasNoFailedCategory(*board));
}

}  // namespace
}  // namespace game
