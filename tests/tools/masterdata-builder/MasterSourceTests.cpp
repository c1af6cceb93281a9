// The builder tool: authored JSON tables to an image, and its refusal to write a failing image.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "game/masterdata/MasterDatabase.h"
#include "tools/masterdata-builder/MasterSource.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Each test works in its own temporary folder: sources go into src, the tool's image into out, and
// its messages into stderr.txt.
class MasterSourceTest : public ::testing::Test {
 protected:
  // The process id and test name keep concurrent runs apart, and clearing the folder first lets a
  // test call SetUp again for a clean start. The out folder is left uncreated, so the tool has to
  // make it.
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("masterdata-source-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir / "src");
    // The object rows are deliberately out of key order and leave members out, which the sorting
    // and default checks rely on.
    m_tables = {{"achievements", "[]"},
                {"objects", R"([{"ID": "c", "enable": true, "Name": "C"}, {"ID": "a", "group": 4}, {"ID": "b"}])"},
                {"feature_switches", R"([{"ID": "mode_b", "name": "Mode B", "enable": true}])"},
                {"voice_lines", R"([{"ID": "chain_01", "poseID": 1, "facialID": 2, "Caption": null}])"},
                {"object_sets", R"([{"ID": 2, "Group": 1, "Idx_10": "c"}])"}};
  }
  void TearDown() override { fs::remove_all(m_dir); }

  // Only writes: a table taken out of m_tables keeps any file written earlier until SetUp clears
  // the folder.
  void WriteSources() {
    for (const auto& [name, text] : m_tables) std::ofstream(m_dir / "src" / (name + ".json")) << text;
  }
  // Returns the message of a refused build, or an empty string when the build succeeds. Exceptions
  // of other types pass through and fail the test.
  std::string BuildError() {
    WriteSources();
    try {
      MasterSource::BuildImage(m_dir / "src");
      return "";
    } catch (const MasterSourceError& e) {
      return e.what();
    }
  }
  // Runs the real program through the shell, with paths quoted against spaces. Returns its exit
  // code, or -1 if the command did not exit normally, which matches none of the codes expected
  // below.
  int RunTool() {
    WriteSources();
    const std::string command = std::string(TM_TEST_MASTERDATA_BUILDER) + " '" + (m_dir / "src").string() + "' '" +
                                (m_dir / "out" / "database.bytes").string() + "' 2>'" + (m_dir / "stderr.txt").string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string ToolErrors() {
    std::ifstream in(m_dir / "stderr.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path m_dir;
  std::map<std::string, std::string> m_tables;
};

// Rows authored as c, a, b come out as a, b, c, so index 1 is b, the row with nothing but an ID.
TEST_F(MasterSourceTest, AuthoredTablesBuildASortedImage) {
  WriteSources();
  const MasterDatabase database(MasterSource::BuildImage(m_dir / "src"));
  ASSERT_EQ(database.ObjectTable().Count(), 3);
  EXPECT_EQ(database.ObjectTable().All()[0].ID(), "a");
  EXPECT_EQ(database.ObjectTable().All()[0].group(), 4);
  EXPECT_FALSE(database.ObjectTable().All()[1].enable()) << "left out: false";
  EXPECT_TRUE(database.ObjectTable().All()[1].Name().IsNone()) << "left out: none";
  EXPECT_TRUE(database.ObjectTable().All()[2].enable());
  EXPECT_EQ(database.ObjectSetTable().FindById(2)->Idx_10(), "c");
  EXPECT_EQ(database.VoiceLineTable().FindById("chain_01")->facialID(), 2);
  EXPECT_EQ(database.AchievementTable().Count(), 0);
}

// Rows are counted from 0, member names are case-sensitive, and 2147483648 is one more than a
// 32-bit signed integer holds.
TEST_F(MasterSourceTest, BadSourcesNameTheFileRowAndMember) {
  const struct {
    const char* table;
    const char* text;
    const char* expected;
  } cases[] = {
      {"objects", R"([{"ID": "a", "Enable": true}])", "unknown member \"Enable\""},
      {"objects", R"([{"ID": "a", "enable": 1}])", "row 0: enable must be true or false"},
      {"objects", R"([{"ID": "a"}, {"ID": 5}])", "row 1: ID must be a string"},
      {"objects", R"([{"ID": "a", "group": 2147483648}])", "group does not fit"},
      {"object_sets", R"([{"ID": "1"}])", "ID must be an integer"},
      {"objects", R"({"ID": "a"})", "array of rows"},
      {"objects", R"([{"ID": "a",]")", "objects.json"},
      {"voice_lines", R"([7])", "JSON object"},
  };
  for (const auto& c : cases) {
    SetUp();
    m_tables[c.table] = c.text;
    const std::string error = BuildError();
    // A build that wrongly succeeds gives an empty error, which contains no expected text and so
    // fails here too.
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << ": \"" << error << "\"";
  }
  // The loop left a voice_lines.json on disk; without this reset the erased table would still be
  // found.
  SetUp();
  m_tables.erase("voice_lines");
  EXPECT_NE(BuildError().find("voice_lines.json: missing"), std::string::npos);
}

TEST_F(MasterSourceTest, ToolWritesAValidImage) {
  EXPECT_EQ(RunTool(), 0) << ToolErrors();
  EXPECT_TRUE(fs::exists(m_dir / "out" / "database.bytes"));
}

// The JSON is well formed, so this gets past reading and fails as an image: exit code 1, where
// unreadable sources give 2.
TEST_F(MasterSourceTest, ToolRefusesADoubledKeyAndWritesNothing) {
  m_tables["objects"] = R"([{"ID": "a"}, {"ID": "twice"}, {"ID": "twice"}])";
  EXPECT_EQ(RunTool(), 1);
  const std::string errors = ToolErrors();
  EXPECT_NE(errors.find("table 'objects'"), std::string::npos) << errors;
  EXPECT_NE(errors.find("twice"), std::string::npos) << errors;
  EXPECT_FALSE(fs::exists(m_dir / "out" / "database.bytes"));
}

// Exit code 2 tells a source that cannot be read from an image that fails its checks.
TEST_F(MasterSourceTest, ToolReportsBadSourcesWithoutWriting) {
  m_tables["objects"] = "not json";
  EXPECT_EQ(RunTool(), 2);
  EXPECT_NE(ToolErrors().find("objects.json"), std::string::npos);
  EXPECT_FALSE(fs::exists(m_dir / "out" / "database.bytes"));
}

}  // namespace
}  // namespace game
