// Atomic file writing: a failure at any step leaves the old content (or, once renamed, the new one),
// never a mix or an empty file, removes its temporary file, and says which step failed.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/AtomicFile.h"
#include "engine/core/Exceptions.h"
#include "engine/testing/TestWorld.h"

using engine::AtomicFile;
using Step = engine::AtomicFile::Step;

namespace {

// Tests that replacing a file leaves one whole version of it, whichever step of the write fails.
// Each test works in the data directory of its own world, reads the target back in full and counts
// directory entries to find leftover temporary files. The parameterised test installs a hook that
// makes one chosen step fail, and the fixture removes it afterwards. Reading in binary keeps the
// comparison exact to the byte.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

size_t FileCount(const std::filesystem::path& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

class AtomicFileTest : public ::testing::Test {
 protected:
  // The hook is static and refers to a local of the test body, so it has to be gone before
  // anything else writes a file.
  ~AtomicFileTest() override { AtomicFile::SetFaultHookForTests(nullptr); }
  engine::testing::TestWorld world;
  std::filesystem::path file = world.DataDir() / "settings.json";
};

TEST_F(AtomicFileTest, WritesAndReplacesWholeFiles) {
  AtomicFile::Write(file, "first");
  EXPECT_EQ(ReadAll(file), "first");
  AtomicFile::Write(file, std::string(100000, 'x'));
  EXPECT_EQ(ReadAll(file), std::string(100000, 'x'));
  // An empty string is valid content: the file must end up empty, with nothing left of the long
  // text before it.
  AtomicFile::Write(file, "");
  EXPECT_EQ(ReadAll(file), "");
  EXPECT_EQ(FileCount(world.DataDir()), 1u);  // no temporary files left
}

// Pairs the step that is made to fail with the version of the file expected afterwards.
struct FaultCase {
  Step step;
  bool newContentSurvives;  // the rename had happened
};

class AtomicFileFaultTest : public AtomicFileTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(AtomicFileFaultTest, FailureLeavesOneWholeVersionAndReportsTheStep) {
  const FaultCase c = GetParam();
  AtomicFile::Write(file, "old content");
  // The hook answers whether a step may go on, so false at the chosen step makes it fail. It is
  // installed only after the old content has been written normally.
  AtomicFile::SetFaultHookForTests([&](Step s) { return s != c.step; });
  try {
    AtomicFile::Write(file, "new content, longer than the old one");
    FAIL() << "the write reported success";
  } catch (const engine::IOException& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find(file.string()), std::string::npos) << what;
    EXPECT_NE(what.find(std::string(AtomicFile::StepName(c.step)) + " failed"), std::string::npos) << what;
  }
  EXPECT_EQ(ReadAll(file), c.newContentSurvives ? "new content, longer than the old one" : "old content");
  // Exactly one entry, the target itself: the failed write has to clean up its temporary file too.
  EXPECT_EQ(FileCount(world.DataDir()), 1u);
}

// Only a failure after the rename leaves the new content, because by then the target name already
// points to the new file. A new step needs its own line here.
INSTANTIATE_TEST_SUITE_P(EachStep, AtomicFileFaultTest,
                         ::testing::Values(FaultCase{Step::CreateTemporary, false}, FaultCase{Step::Write, false},
                                           FaultCase{Step::SyncFile, false}, FaultCase{Step::Rename, false},
                                           FaultCase{Step::SyncDirectory, true}));

TEST_F(AtomicFileTest, MissingDirectoryFailsWithoutCreatingAnything) {
  EXPECT_THROW(AtomicFile::Write(world.DataDir() / "absent" / "file.json", "x"), engine::IOException);
  // The parent directory must not be created as a side effect.
  EXPECT_FALSE(std::filesystem::exists(world.DataDir() / "absent"));
}

TEST_F(AtomicFileTest, StrayTemporariesOfOneFileAreRemoved) {
  AtomicFile::Write(file, "kept");
  for (const char* name : {".settings.json.tmp-aB3xYz", ".settings.json.tmp-000000", ".other.json.tmp-aB3xYz",
                           ".settings.json.tmp-long-name"}) {
    std::ofstream(world.DataDir() / name) << "partial";
  }
  // Only a dot, the file's name, ".tmp-" and exactly six characters count as a stray. That fits
  // the first two names, while the third belongs to another file and the last has a nine-character
  // ending.
  EXPECT_EQ(AtomicFile::RemoveStrayTemporaries(file), 2);
  EXPECT_EQ(ReadAll(file), "kept");
  EXPECT_TRUE(std::filesystem::exists(world.DataDir() / ".other.json.tmp-aB3xYz"));
  EXPECT_TRUE(std::filesystem::exists(world.DataDir() / ".settings.json.tmp-long-name"));
  // A missing directory means zero strays and no exception.
  EXPECT_EQ(AtomicFile::RemoveStrayTemporaries(world.DataDir() / "absent" / "x.json"), 0);
}

}  // namespace
