// The asynchronous helpers of the framework kit: awaiting an action per
// element, stream digests and zip extraction (the last two through the thread pool).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/task/Task.h"
#include "engine/task/TaskCompletionSource.h"
#include "engine/task/Waits.h"
#include "engine/testing/TestWorld.h"
#include "game/framework/CollectionExtensions.h"
#include "game/framework/HashExtensions.h"
#include "game/framework/ZipExtensions.h"

namespace fs = std::filesystem;
using engine::Task;
using engine::TaskStatus;
using engine::testing::TestWorld;

namespace {

// Drives the framework's asynchronous helpers by stepping a test world until their tasks complete.
// The per-element test steps by hand, because the frame in which an action starts is what it
// checks; digests and extraction finish on pool threads at no fixed frame, so they go through
// RunToEnd, whose step limit turns a hang into a failed assertion. Errors are read from the
// finished task with GetResult. The zip tests build their archives in the world's data directory
// and collect progress in a list that the fixture shares between extractions.
template <class T>
bool RunToEnd(TestWorld& world, Task<T>& task) {
  return world.StepUntil([&] { return task.IsCompleted(); }, 1'000'000);
}

TEST(ForEachAsyncTest, AwaitsEachActionBeforeTheNextAndStopsAtAnError) {
  TestWorld world;
  std::vector<int> started;
  Task<> all = game::CollectionExtensions::ForEachAsync(std::vector<int>{1, 2, 3}, [&](int value) -> Task<> {
    started.push_back(value);
    co_await engine::NextFrame();
  });
  // The call itself runs up to the first suspension, so 1 has started without a step. The first
  // frame ends its wait and starts 2, the second starts 3 and the third completes the task.
  EXPECT_EQ(started, std::vector<int>{1});
  world.Step();
  EXPECT_EQ(started, (std::vector<int>{1, 2}));
  world.Step(2);
  EXPECT_EQ(all.Status(), TaskStatus::Succeeded);

  started.clear();
  // No action suspends here, so the loop is over when the call returns: 1 completes, 2 throws and
  // 3 is not started. The error is kept in the task and comes out of GetResult, not out of the
  // call.
  Task<> failing = game::CollectionExtensions::ForEachAsync(std::vector<int>{1, 2, 3}, [&](int value) -> Task<> {
    started.push_back(value);
    if (value == 2) throw std::runtime_error("second fails");
    co_return;
  });
  EXPECT_EQ(started, (std::vector<int>{1, 2}));
  EXPECT_THROW(failing.GetResult(), std::runtime_error);
}

TEST(HashExtensionsTest, DigestsOfKnownInputs) {
  TestWorld world;
  struct Case {
    std::string input;
    // A function pointer lets one loop run the three algorithms over the same table.
    Task<std::string> (*digest)(std::istream&);
    std::string expected;
  };
  const Case cases[] = {
      {"abc", &game::HashExtensions::ComputeMd5Async, "900150983cd24fb0d6963f7d28e17f72"},
      {"abc", &game::HashExtensions::ComputeSha256Async,
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abc", &game::HashExtensions::ComputeSha512Async,
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd"
       "454d4423643ce80e2a9ac94fa54ca49f"},
      {"", &game::HashExtensions::ComputeMd5Async, "d41d8cd98f00b204e9800998ecf8427e"},
      {"", &game::HashExtensions::ComputeSha256Async,
       "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
  };
  for (const Case& c : cases) {
    // The digest takes the stream by reference and reads it while the task runs, so the stream
    // must outlive the task.
    std::istringstream stream(c.input);
    Task<std::string> digest = c.digest(stream);
    ASSERT_TRUE(RunToEnd(world, digest));
    EXPECT_EQ(digest.GetResult(), c.expected) << "input '" << c.input << "'";
  }
}

TEST(HashExtensionsTest, HashesFromTheStreamsPositionAndInChunksPastTheFirst) {
  TestWorld world;
  std::istringstream stream("xyzabc");
  // Skipping three characters leaves "abc", so the digest must equal the one for "abc" in the
  // table above. Rewinding the stream first would hash "xyzabc" instead.
  stream.seekg(3);
  Task<std::string> tail = game::HashExtensions::ComputeMd5Async(stream);
  ASSERT_TRUE(RunToEnd(world, tail));
  EXPECT_EQ(tail.GetResult(), "900150983cd24fb0d6963f7d28e17f72");

  // A million 'a' spans many 4096-byte chunks.
  std::istringstream million(std::string(1'000'000, 'a'));
  // 1,000,000 bytes are 244 full chunks and a last one of 576, so this also shows that a short
  // final read is hashed at its real length.
  Task<std::string> large = game::HashExtensions::ComputeSha256Async(million);
  ASSERT_TRUE(RunToEnd(world, large));
  EXPECT_EQ(large.GetResult(), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");

  std::istringstream broken("abc");
  // A bad stream yields no bytes, much as an empty one does. The expected exception keeps a read
  // failure from passing as the digest of empty input.
  broken.setstate(std::ios::badbit);
  Task<std::string> failing = game::HashExtensions::ComputeSha512Async(broken);
  ASSERT_TRUE(RunToEnd(world, failing));
  EXPECT_THROW(failing.GetResult(), engine::IOException);
}

class ZipExtensionsTest : public ::testing::Test {
 protected:
  struct Entry {
    std::string name;
    std::string content;
    bool isLink = false;  // stored as a symbolic link to `content`
  };
  // Writes a zip file of the entries under the world's data directory.
  std::string MakeZip(const std::string& fileName, const std::vector<Entry>& entries) {
    const std::string path = (world.DataDir() / fileName).string();
    // The four signature bytes and eighteen zeros make a 22-byte record that declares no entries.
    if (entries.empty()) {
      // libzip writes no file for an empty archive: the end-of-directory record alone.
      std::ofstream(path, std::ios::binary) << std::string("PK\x05\x06", 4) << std::string(18, '\0');
      return path;
    }
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // EXPECT is used because ASSERT returns without a value, which does not compile in a function
    // that returns a string.
    EXPECT_NE(archive, nullptr);
    for (const Entry& e : entries) {
      // The final 0 tells libzip not to free the buffer, and it does not copy it either. The bytes
      // are read in zip_close, so the entries must stay alive and unchanged until then.
      zip_source_t* source = zip_source_buffer(archive, e.content.data(), e.content.size(), 0);
      const zip_int64_t index = zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_UTF_8);
      EXPECT_GE(index, 0);
      if (e.isLink) {
        // For Unix entries the file mode sits in the upper 16 bits of the external attributes,
        // hence the shift. The link type in that mode is what makes the content a link target
        // instead of file data.
        zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                         static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
      }
    }
    // The archive is written here, so errors in the data added above can surface as late as this
    // call.
    EXPECT_EQ(zip_close(archive), 0);
    return path;
  }
  static std::string ReadFile(const fs::path& path) {
    // A file that can't be opened reads as an empty string. Tests of empty entries therefore check
    // that the file exists instead of comparing its content.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  Task<bool> Extract(const std::string& zip, const fs::path& destination) {
    // The callback holds the fixture's address, so a task has to finish before its test ends.
    // Reports pile up across calls until a test clears them.
    return game::ZipExtensions::ExtractAsync(zip, destination.string(), [this](float f) { reports.push_back(f); });
  }

  TestWorld world;
  std::vector<float> reports;
};

TEST_F(ZipExtensionsTest, ThreeEntriesReportRisingProgressEndingAtOne) {
  const std::string zip =
      MakeZip("three.zip", {{"a.txt", "alpha"}, {"sub\\b.txt", "bravo!"}, {"c/d/e.txt", "charlie"}});
  // Neither level exists yet; extraction has to create both.
  const fs::path out = world.DataDir() / "out" / "nested";
  Task<bool> extract = Extract(zip, out);
  ASSERT_TRUE(RunToEnd(world, extract));
  EXPECT_TRUE(extract.GetResult());
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_LT(reports[0], reports[1]);
  EXPECT_LT(reports[1], reports[2]);
  EXPECT_FLOAT_EQ(reports[0], 5.0f / 18.0f);
  EXPECT_FLOAT_EQ(reports[2], 1.0f);
  EXPECT_EQ(ReadFile(out / "a.txt"), "alpha");
  EXPECT_EQ(ReadFile(out / "sub" / "b.txt"), "bravo!") << "backslashes become directory separators";
  EXPECT_EQ(ReadFile(out / "c" / "d" / "e.txt"), "charlie");
  EXPECT_TRUE(world.HasLog(engine::LogType::Log, (out / "sub").string() + "/b.txt"));
}

TEST_F(ZipExtensionsTest, AFailingEntryIsCountedWhileTheOthersAreExtracted) {
  const std::string zip = MakeZip("blocked.zip", {{"a.txt", "alpha"}, {"blocked", "xx"}, {"c.txt", "charlie"}});
  const fs::path out = world.DataDir() / "out";
  // Opening a file under the name of a directory fails, which blocks the middle entry alone. Its 2
  // bytes still count: (5 + 2) / 14 is the second report.
  fs::create_directories(out / "blocked");  // a directory where the file should go
  Task<bool> extract = Extract(zip, out);
  ASSERT_TRUE(RunToEnd(world, extract));
  // An entry's failure becomes a false result and one logged exception; the task itself does not
  // throw.
  EXPECT_FALSE(extract.GetResult());
  EXPECT_EQ(world.CountLogs(engine::LogType::Exception), 1);
  EXPECT_EQ(ReadFile(out / "a.txt"), "alpha");
  EXPECT_EQ(ReadFile(out / "c.txt"), "charlie");
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_FLOAT_EQ(reports[1], 7.0f / 14.0f) << "the failed entry still advances the progress";
  EXPECT_FLOAT_EQ(reports[2], 1.0f);
}

TEST_F(ZipExtensionsTest, EntriesThatWouldLeaveTheDestinationAreRejected) {
  const std::string zip = MakeZip("escape.zip", {{"../escaped.txt", "x"},
                                                 {"ok/../inside.txt", "in"},
                                                 {"/abs.txt", "y"},
                                                 {"C:/drive.txt", "z"},
                                                 {"link", "..", true}});
  const fs::path out = world.DataDir() / "out";
  Task<bool> extract = Extract(zip, out);
  ASSERT_TRUE(RunToEnd(world, extract));
  EXPECT_FALSE(extract.GetResult());
  // The four are the parent path, the absolute path, the drive path and the link. The entry under
  // ok/ normalises to inside.txt and is written, while all five advance the progress.
  EXPECT_EQ(world.CountLogs(engine::LogType::Exception), 4);
  EXPECT_FALSE(fs::exists(world.DataDir() / "escaped.txt"));
  // symlink_status looks at the link itself, so a link with a missing target would be noticed too.
  EXPECT_FALSE(fs::exists(fs::symlink_status(out / "link"))) << "a link entry is not written";
  EXPECT_EQ(ReadFile(out / "inside.txt"), "in") << "a path that stays inside after normalising is kept";
  EXPECT_EQ(reports.size(), 5u);

  // Backslashes count as separators before the path is normalised: a\..\..\x goes down one level
  // and up two, which ends above d.
  EXPECT_EQ(game::ZipExtensions::DestinationPathOf("d", "a\\..\\..\\x"), "");
  EXPECT_EQ(game::ZipExtensions::DestinationPathOf("d", "a\\b.txt"), "d/a/b.txt");
}

TEST_F(ZipExtensionsTest, EmptyArchivesAndArchivesOfEmptyEntries) {
  const fs::path out = world.DataDir() / "made" / "here";
  Task<bool> none = Extract(MakeZip("none.zip", {}), out);
  ASSERT_TRUE(RunToEnd(world, none));
  // An archive without entries still succeeds and creates its destination, but reports no
  // progress.
  EXPECT_TRUE(none.GetResult());
  EXPECT_TRUE(fs::is_directory(out));
  EXPECT_TRUE(reports.empty());

  Task<bool> empties = Extract(MakeZip("empties.zip", {{"e1", ""}, {"e2", ""}}), out);
  ASSERT_TRUE(RunToEnd(world, empties));
  EXPECT_TRUE(empties.GetResult());
  // The total is 0 bytes here, so dividing by it would not give a usable fraction; both entries
  // report 1.
  EXPECT_EQ(reports, (std::vector<float>{1.0f, 1.0f}));
  EXPECT_TRUE(fs::exists(out / "e2"));
}

// Errors outside the per-entry step end the task with the error; no entry is tried or counted.
TEST_F(ZipExtensionsTest, AMissingArchiveOrADestinationThatIsAFileFailsTheTask) {
  const std::string good = MakeZip("good.zip", {{"a.txt", "alpha"}, {"b.txt", "bravo"}});
  const fs::path file = world.DataDir() / "plain-file";
  std::ofstream(file) << "not a directory";
  const struct Case {
    const char* name;
    std::string zip;
    fs::path destination;
  } cases[] = {
      {"missing archive", (world.DataDir() / "absent.zip").string(), world.DataDir() / "out"},
      {"destination is a regular file", good, file},
      {"destination lies below a regular file", good, file / "sub"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reports.clear();
    Task<bool> extract = Extract(c.zip, c.destination);
    ASSERT_TRUE(RunToEnd(world, extract));
    EXPECT_THROW(extract.GetResult(), engine::IOException);
    EXPECT_TRUE(reports.empty());
    // These errors reach the caller through the task alone. The count covers the whole world, so a
    // log from an earlier row would show here as well.
    EXPECT_EQ(world.CountLogs(engine::LogType::Exception), 0);
  }
  // The failed attempts neither replaced nor truncated the file that stood in their way.
  EXPECT_EQ(ReadFile(file), "not a directory");
}

}  // namespace
