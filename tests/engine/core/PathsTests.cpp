/*
 * Checks how Paths resolves the config, data and state directories from HOME, the XDG variables
 * and an explicit override, and how EnsureDirectory creates directories or throws. The fixture
 * clears those inputs before each test and restores the environment afterwards, so a test sets
 * just the values it depends on. Lookups are compared as path values, while the EnsureDirectory
 * test works on real entries under the temp directory.
 */
#include "engine/core/Paths.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PathsTests : public ::testing::Test {
 protected:
  static constexpr const char* Variables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"};

  void SetUp() override {
    for (const char* name : Variables) {
      const char* value = std::getenv(name);
      // Copied into a string because the pointer from getenv may not survive the unsetenv below;
      // nullopt keeps an unset variable distinct from an empty one.
      m_saved.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
    Paths::ClearDataDirOverride();
  }
  void TearDown() override {
    Paths::ClearDataDirOverride();
    // m_saved was filled in Variables order, so index i pairs each name with its old value.
    for (size_t i = 0; i < std::size(Variables); ++i) {
      if (m_saved[i]) setenv(Variables[i], m_saved[i]->c_str(), 1);
      else unsetenv(Variables[i]);
    }
  }

 private:
  std::vector<std::optional<std::string>> m_saved;
};

TEST_F(PathsTests, XdgVariablesAndHomeDefaults) {
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(Paths::ConfigDir(), fs::path("/home/player/.config/throwmerge"));
  EXPECT_EQ(Paths::DataDir(), fs::path("/home/player/.local/share/throwmerge"));
  EXPECT_EQ(Paths::StateDir(), fs::path("/home/player/.local/state/throwmerge"));

  // HOME stays set, so these results also show that the XDG values take precedence over it.
  setenv("XDG_CONFIG_HOME", "/x/config", 1);
  setenv("XDG_DATA_HOME", "/x/data", 1);
  setenv("XDG_STATE_HOME", "/x/state", 1);
  EXPECT_EQ(Paths::ConfigDir(), fs::path("/x/config/throwmerge"));
  EXPECT_EQ(Paths::DataDir(), fs::path("/x/data/throwmerge"));
  EXPECT_EQ(Paths::StateDir(), fs::path("/x/state/throwmerge"));
}

TEST_F(PathsTests, RelativeAndEmptyXdgValuesAreIgnored) {
  setenv("HOME", "/home/player", 1);
  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(Paths::ConfigDir(), fs::path("/home/player/.config/throwmerge"));
  EXPECT_EQ(Paths::DataDir(), fs::path("/home/player/.local/share/throwmerge"));
}

TEST_F(PathsTests, NoHomeFallsBackToCurrentDirectory) {
  // SetUp has already unset HOME and the XDG variables, leaving the working directory as the base.
  const fs::path base = fs::current_path() / ".throwmerge";
  EXPECT_EQ(Paths::ConfigDir(), base / "config");
  EXPECT_EQ(Paths::DataDir(), base / "data");
  EXPECT_EQ(Paths::StateDir(), base / "state");
}

TEST_F(PathsTests, DataDirOverrideWinsOverEnvironment) {
  setenv("HOME", "/home/player", 1);
  setenv("XDG_DATA_HOME", "/x/data", 1);
  Paths::SetDataDirOverride("/tmp/tm-data");
  EXPECT_TRUE(Paths::HasDataDirOverride());
  EXPECT_EQ(Paths::ConfigDir(), fs::path("/tmp/tm-data/config"));
  EXPECT_EQ(Paths::DataDir(), fs::path("/tmp/tm-data/data"));
  EXPECT_EQ(Paths::StateDir(), fs::path("/tmp/tm-data/state"));
  // Clearing must bring back the environment lookup, here XDG_DATA_HOME ahead of HOME.
  Paths::ClearDataDirOverride();
  EXPECT_EQ(Paths::DataDir(), fs::path("/x/data/throwmerge"));
}

TEST_F(PathsTests, EnsureDirectoryCreatesAndReportsFailure) {
  // The process id keeps concurrent runs apart; remove_all then drops leftovers from an earlier
  // run that had the same id.
  const fs::path root = fs::temp_directory_path() / fmt::format("tm-paths-{}", getpid());
  fs::remove_all(root);
  Paths::EnsureDirectory(root / "a" / "b");
  EXPECT_TRUE(fs::is_directory(root / "a" / "b"));
  Paths::EnsureDirectory(root / "a");  // existing: fine

  { std::ofstream(root / "file") << "x"; }
  // A regular file as parent makes creation fail, and the message must contain the full requested
  // path.
  try {
    Paths::EnsureDirectory(root / "file" / "sub");
    ADD_FAILURE() << "expected IOException";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find((root / "file" / "sub").string()), std::string::npos) << e.what();
  }
  // An existing path is accepted only if it is a directory.
  EXPECT_THROW(Paths::EnsureDirectory(root / "file"), IOException);
  fs::remove_all(root);
}

}  // namespace
}  // namespace engine
