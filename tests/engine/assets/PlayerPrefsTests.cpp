// PlayerPrefs: typed values with defaults, one file written atomically, an unreadable file kept
// aside with the game starting on defaults, and a failed save reported with the old file intact.

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "engine/assets/PlayerPrefs.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Paths.h"
#include "engine/testing/TestWorld.h"

using engine::PlayerPrefs;

namespace {

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

class PlayerPrefsTest : public ::testing::Test {
 protected:
  PlayerPrefsTest() { world.emplace(); }
  ~PlayerPrefsTest() override { engine::AtomicFile::SetFaultHookForTests(nullptr); }
  // Ends this play and starts another, in a new data directory.
  void Restart() {
    world.reset();
    world.emplace();
  }
  std::optional<engine::testing::TestWorld> world;
};

TEST_F(PlayerPrefsTest, TypedValuesWithDefaults) {
  EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
  EXPECT_EQ(PlayerPrefs::GetInt("volume", 50), 50);
  PlayerPrefs::SetInt("volume", 70);
  PlayerPrefs::SetFloat("ratio", 2.0f);
  PlayerPrefs::SetString("Settings", R"({"Language":1})");
  EXPECT_TRUE(PlayerPrefs::HasKey("volume"));
  EXPECT_EQ(PlayerPrefs::GetInt("volume"), 70);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("ratio"), 2.0f);
  EXPECT_EQ(PlayerPrefs::GetString("Settings"), R"({"Language":1})");
  // A value of another type reads as the default; setting replaces the type.
  EXPECT_EQ(PlayerPrefs::GetInt("ratio", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("volume", "none"), "none");
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume", 0.5f), 0.5f);
  PlayerPrefs::SetString("volume", "loud");
  EXPECT_EQ(PlayerPrefs::GetInt("volume", 3), 3);
  PlayerPrefs::DeleteKey("volume");
  EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("Settings"));
  EXPECT_THROW(PlayerPrefs::SetString("bad", std::string("\xff\xfe", 2)), engine::PlayerPrefsException);
  EXPECT_FALSE(PlayerPrefs::HasKey("bad"));
}

TEST_F(PlayerPrefsTest, SaveWritesOneFileThatTheNextPlayReads) {
  PlayerPrefs::SetInt("volume", 70);
  PlayerPrefs::SetFloat("ratio", 0.25f);
  PlayerPrefs::SetString("name", "プレイヤー");
  PlayerPrefs::Save();
  const auto file = PlayerPrefs::FilePath();
  EXPECT_EQ(file, engine::Paths::ConfigDir() / "prefs.json");
  const std::string text = ReadAll(file);
  EXPECT_EQ(text, R"({"volume":70,"ratio":0.25,"name":"プレイヤー"})");

  // A new play in another data directory with the same file reads it back.
  Restart();
  WriteFile(PlayerPrefs::FilePath(), text);
  EXPECT_EQ(PlayerPrefs::GetInt("volume"), 70);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("ratio"), 0.25f);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "プレイヤー");
}

TEST_F(PlayerPrefsTest, UnreadableFileIsKeptAsideAndTheGameStartsWithDefaults) {
  for (const std::string bad : {"{\"volume\": 7", "[1, 2]"}) {
    Restart();
    const auto file = PlayerPrefs::FilePath();
    WriteFile(file, bad);
    EXPECT_EQ(PlayerPrefs::GetInt("volume", 50), 50) << bad;
    EXPECT_TRUE(world->HasLog(engine::LogType::Error, "cannot be read")) << bad;
    EXPECT_FALSE(std::filesystem::exists(file));
    std::vector<std::filesystem::path> aside;
    for (const auto& e : std::filesystem::directory_iterator(file.parent_path())) aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].filename().string().rfind("prefs.json.unreadable-", 0), 0u);
    EXPECT_EQ(ReadAll(aside[0]), bad);
    // Saving afterwards writes a new file and leaves the kept one alone.
    PlayerPrefs::SetInt("volume", 60);
    PlayerPrefs::Save();
    EXPECT_EQ(ReadAll(file), R"({"volume":60})");
    EXPECT_EQ(ReadAll(aside[0]), bad);
  }
}

// One bad value costs its own key only; a non-finite float is refused before it can reach the file.
TEST_F(PlayerPrefsTest, BadValuesAreLeftOutAloneAndNonFiniteFloatsRefused) {
  for (const std::string bad : {"null", "true", "[1]", "{\"a\": 1}"}) {
    Restart();
    WriteFile(PlayerPrefs::FilePath(), R"({"volume":70,"ratio":0.25,"bad":)" + bad + R"(,"name":"p"})");
    EXPECT_EQ(PlayerPrefs::GetInt("volume"), 70) << bad;
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("ratio"), 0.25f) << bad;
    EXPECT_EQ(PlayerPrefs::GetString("name"), "p") << bad;
    EXPECT_FALSE(PlayerPrefs::HasKey("bad")) << bad;
    EXPECT_TRUE(world->HasLog(engine::LogType::Warning, "'bad'")) << bad;
    EXPECT_EQ(world->CountLogs(engine::LogType::Error), 0) << bad;
  }
  Restart();
  PlayerPrefs::SetFloat("ratio", 0.5f);
  for (float v : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                  -std::numeric_limits<float>::infinity()}) {
    EXPECT_THROW(PlayerPrefs::SetFloat("ratio", v), engine::ArgumentException) << v;
  }
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("ratio"), 0.5f);
  PlayerPrefs::Save();
  EXPECT_EQ(ReadAll(PlayerPrefs::FilePath()), R"({"ratio":0.5})");
}

TEST_F(PlayerPrefsTest, FailedSaveIsReportedAndKeepsThePreviousFile) {
  PlayerPrefs::SetInt("volume", 1);
  PlayerPrefs::Save();
  PlayerPrefs::SetInt("volume", 2);
  engine::AtomicFile::SetFaultHookForTests([](engine::AtomicFile::Step s) { return s != engine::AtomicFile::Step::SyncFile; });
  EXPECT_THROW(PlayerPrefs::Save(), engine::PlayerPrefsException);
  EXPECT_EQ(ReadAll(PlayerPrefs::FilePath()), R"({"volume":1})");
  EXPECT_EQ(PlayerPrefs::GetInt("volume"), 2);  // still in memory for the next save
}

TEST_F(PlayerPrefsTest, ChangesAreWrittenWhenPlayStops) {
  int writes = 0;
  engine::AtomicFile::SetFaultHookForTests([&](engine::AtomicFile::Step s) {
    writes += s == engine::AtomicFile::Step::Rename;
    return true;
  });
  PlayerPrefs::GetInt("volume");
  Restart();  // nothing changed: nothing written
  EXPECT_EQ(writes, 0);
  PlayerPrefs::SetInt("volume", 3);
  Restart();
  EXPECT_EQ(writes, 1);
}

}  // namespace
