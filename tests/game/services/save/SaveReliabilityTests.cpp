// Nothing already saved is lost: a write that fails at any step of the atomic writer leaves the
// next start with the old or the new progress, and a game killed at seeded points (inside each
// write step, and between frames) always restarts with at least the progress it last reported saved.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/core/AtomicFile.h"
#include "tests/game/services/save/SaveTestSupport.h"

namespace game {
namespace {

using engine::AtomicFile;
using Step = engine::AtomicFile::Step;
using savetest::GameStart;
using savetest::TempDir;

constexpr const char* CounterId = "progress";

int Counter(SaveManager& save) {
  auto record = save.FindAchievementRecord(CounterId);
  return record ? record->Counter.Value() : 0;
}

void SetCounter(SaveManager& save, int value) {
  auto record = std::make_shared<AchievementProgressRecord>();
  record->Id = CounterId;
  record->Counter.SetValue(value);
  save.PutAchievementRecord(record);
}

TEST(SaveReliabilityTest, AWriteFailingAtAnyStepLeavesTheOldOrTheNewProgress) {
  for (const Step step : {Step::CreateTemporary, Step::Write, Step::SyncFile, Step::Rename, Step::SyncDirectory}) {
    SCOPED_TRACE(std::string(AtomicFile::StepName(step)));
    TempDir dir;
    {
      GameStart start(dir.Path());
      ASSERT_TRUE(start.Load());
      SetCounter(start.Save(), 1);
      start.Save().SetVolumeLevel1(30);
      start.Save().Save();
      start.StepPastFlush();
    }
    {
      GameStart start(dir.Path());
      ASSERT_TRUE(start.Load());
      AtomicFile::SetFaultHookForTests([step](Step s) { return s != step; });
      SetCounter(start.Save(), 2);
      start.Save().SetVolumeLevel1(70);
      start.Save().Save();
      start.StepPastFlush();
      EXPECT_TRUE(start.Save().IsDirty().Value()) << "a failed write is not reported saved";
    }  // the flush at quit fails the same way
    AtomicFile::SetFaultHookForTests(nullptr);
    GameStart next(dir.Path());
    ASSERT_TRUE(next.Load());
    const bool renamed = step == Step::SyncDirectory;
    EXPECT_EQ(Counter(next.Save()), renamed ? 2 : 1);
    EXPECT_EQ(next.Save().GetVolumeLevel1(), renamed ? 70 : 30);
    EXPECT_TRUE(next.world.HasLog(engine::LogType::Log, "loaded the progress"));
    EXPECT_EQ(next.world.CountLogs(engine::LogType::Error), 0);
    EXPECT_EQ(savetest::CountRemote(dir.Path(), std::string(SaveKeys::FileName) + ".damaged-"), 0);
  }
}

// One run of the game in a child process: load (reporting "L<counter>"), then save counter + 1,
// + 2 ... reporting "S<n>" once each flush lowered IsDirty, until the seeded kill point: the
// killAt-th step of the atomic writer, or the killAt-th frame.
[[noreturn]] void RunChild(const std::filesystem::path& dir, int out, uint32_t seed) {
  std::mt19937 rng(seed);
  const bool inWrite = rng() % 2 == 0;
  const int killAt = static_cast<int>(1 + rng() % (inWrite ? 24 : 80));
  const auto report = [out](char tag, int value) {
    const std::string line = tag + std::to_string(value) + "\n";
    if (write(out, line.data(), line.size()) < 0) _exit(4);
  };
  {
    GameStart start(dir, true, "", 0.05f);
    // The world's own folder outlives a killed child: the parent removes it.
    const std::string own = "D" + start.world.DataDir().string() + "\n";
    if (write(out, own.data(), own.size()) < 0) _exit(4);
    int steps = 0;
    if (inWrite) {
      AtomicFile::SetFaultHookForTests([&steps, killAt](Step) {
        if (++steps == killAt) raise(SIGKILL);
        return true;
      });
    }
    if (!start.Load()) _exit(3);
    if (start.world.CountLogs(engine::LogType::Error) > 0) _exit(5);
    int counter = Counter(start.Save());
    report('L', counter);
    int frames = 0;
    for (;;) {
      SetCounter(start.Save(), ++counter);
      start.Save().Save();
      do {
        if (!inWrite && ++frames == killAt) raise(SIGKILL);
        start.world.Step();
      } while (start.Save().IsDirty().Value());
      report('S', counter);
    }
  }
}

TEST(SaveReliabilityTest, AGameKilledAtSeededPointsRestartsWithWhatItReportedSaved) {
  constexpr int Runs = 200;
  TempDir dir;
  int lastSaved = 0;
  int killed = 0;
  for (int run = 0; run < Runs; ++run) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(pipeFds[0]);
      RunChild(dir.Path(), pipeFds[1], static_cast<uint32_t>(run) * 7919u + 17u);
    }
    close(pipeFds[1]);
    std::string lines;
    char buffer[256];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) lines.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "run " << run << " ended otherwise (exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";
    ++killed;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
      if (line[0] == 'D') {
        std::error_code ec;
        std::filesystem::remove_all(line.substr(1), ec);
        continue;
      }
      const int value = std::stoi(line.substr(1));
      if (line[0] == 'L') {
        ASSERT_GE(value, lastSaved) << "run " << run << " restarted with less than was reported saved";
      } else {
        lastSaved = std::max(lastSaved, value);
      }
    }
  }
  EXPECT_EQ(killed, Runs);
  EXPECT_GT(lastSaved, Runs / 4) << "the runs made progress";
  GameStart last(dir.Path());
  ASSERT_TRUE(last.Load());
  EXPECT_GE(Counter(last.Save()), lastSaved);
  EXPECT_EQ(savetest::CountRemote(dir.Path(), std::string(SaveKeys::FileName) + ".damaged-"), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "config" / ".prefs.json.tmp-"));
  for (const auto& e : std::filesystem::directory_iterator(dir.Path() / "config")) {
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << "stray temporaries are removed at start";
    EXPECT_EQ(e.path().filename().string().find(".unreadable-"), std::string::npos);
  }
}

}  // namespace
}  // namespace game
