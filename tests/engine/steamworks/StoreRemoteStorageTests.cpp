/*
 * Checks that remote storage writes, sizes and reads agree with one another and with the file on
 * disk, and that refused names, injected faults and an offline client fail without doing damage.
 * The fixture initialises the Steam API before each of its tests and shuts it down afterwards,
 * while Write and Read wrap the raw calls. Faults are switched on by a short text command and stay
 * on until replaced, so their order within a test matters.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/AtomicFile.h"
#include "engine/steamworks/SteamApi.h"
#include "engine/steamworks/SteamRemoteStorage.h"
#include "engine/steamworks/StoreTestApi.h"
#include "engine/testing/TestWorld.h"

namespace engine::steamworks {
namespace {

namespace st = engine::steamworks::testing;

class StoreRemoteStorageTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SteamAPI_Init()); }
  void TearDown() override { SteamAPI_Shutdown(); }
  bool Write(const char* name, const std::string& bytes) {
    return SteamAPI_ISteamRemoteStorage_FileWrite(name, bytes.data(), static_cast<int32_t>(bytes.size()));
  }
  std::string Read(const char* name) {
    // The size call decides the buffer, and the byte count from the read then trims it: a 6-byte
    // file under a short read comes back as 5 bytes. The count must not be negative, or the cast
    // would ask for a huge string.
    std::string buffer(static_cast<size_t>(SteamAPI_ISteamRemoteStorage_GetFileSize(name)), '\0');
    const int32_t n = SteamAPI_ISteamRemoteStorage_FileRead(name, buffer.data(), static_cast<int32_t>(buffer.size()));
    buffer.resize(static_cast<size_t>(n));
    return buffer;
  }
  // As a fixture member the world is built before SetUp and destroyed after TearDown, so the API
  // starts and stops inside a live engine.
  engine::testing::TestWorld world;
};

TEST_F(StoreRemoteStorageTest, AWrittenFileIsReadBackWholeFromTheStoreFolder) {
  EXPECT_EQ(SteamAPI_ISteamRemoteStorage_GetFileSize("save.bin"), 0) << "absent";
  // The explicit length keeps the bytes after the embedded null: 1 + 5 + 1 + 4 = 11. Without it
  // the string would end after "hello".
  const std::string bytes("\x05hello\0tail", 11);
  ASSERT_TRUE(Write("save.bin", bytes));
  EXPECT_EQ(SteamAPI_ISteamRemoteStorage_GetFileSize("save.bin"), 11);
  EXPECT_EQ(Read("save.bin"), bytes);
  EXPECT_EQ(st::ReadRemoteFile("save.bin"), bytes);
  EXPECT_TRUE(std::filesystem::exists(world.DataDir() / "data" / "store" / "remote" / "save.bin"));
  ASSERT_TRUE(Write("save.bin", "x"));
  EXPECT_EQ(Read("save.bin"), "x") << "a write replaces the whole file";
  EXPECT_EQ(st::CallCount("SteamAPI_ISteamRemoteStorage_FileWrite"), 2);
}

TEST_F(StoreRemoteStorageTest, NamesThatAreNotPlainAreRefused) {
  const std::string tooLong(256, 'a');
  for (const char* name : {"", "../escape", "a/b", "..", "a\\b", tooLong.c_str()}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Write(name, "data"));
    EXPECT_EQ(SteamAPI_ISteamRemoteStorage_GetFileSize(name), 0);
    char buffer[8];
    EXPECT_EQ(SteamAPI_ISteamRemoteStorage_FileRead(name, buffer, 8), 0);
  }
  // Seen from the remote folder, "../escape" would land here, one level up.
  EXPECT_FALSE(std::filesystem::exists(world.DataDir() / "data" / "store" / "escape"));
  EXPECT_TRUE(Write(std::string(255, 'b').c_str(), "ok")) << "255 bytes is still plain";
}

TEST_F(StoreRemoteStorageTest, WriteFaultsKeepTheOldFile) {
  ASSERT_TRUE(Write("save.bin", "old"));
  st::SetFaults("write=fail");
  EXPECT_FALSE(Write("save.bin", "new"));
  EXPECT_EQ(st::ReadRemoteFile("save.bin"), "old");
  st::SetFaults("");
  // A failing disk write is a failure too, and leaves the old file.
  AtomicFile::SetFaultHookForTests([](AtomicFile::Step step) { return step != AtomicFile::Step::Write; });
  EXPECT_FALSE(Write("save.bin", "new"));
  AtomicFile::SetFaultHookForTests(nullptr);
  EXPECT_EQ(st::ReadRemoteFile("save.bin"), "old");
}

TEST_F(StoreRemoteStorageTest, ReadFaultsGiveShortOrNoReads) {
  ASSERT_TRUE(Write("save.bin", "abcdef"));
  st::SetFaults("read=short");
  EXPECT_EQ(Read("save.bin").size(), 5u);
  st::SetFaults("read=fail");
  EXPECT_EQ(Read("save.bin"), "");
  EXPECT_EQ(SteamAPI_ISteamRemoteStorage_GetFileSize("save.bin"), 6) << "the size is still known";
}

// Uses no fixture, since its SetUp demands that SteamAPI_Init succeeds.
TEST(StoreRemoteStorageOffline, EveryCallFailsWhileTheClientIsDown) {
  engine::testing::TestWorld world;
  st::SetFaults("offline");
  EXPECT_FALSE(SteamAPI_Init());
  EXPECT_FALSE(SteamAPI_ISteamRemoteStorage_FileWrite("save.bin", "x", 1));
  EXPECT_EQ(SteamAPI_ISteamRemoteStorage_GetFileSize("save.bin"), 0);
}

}  // namespace
}  // namespace engine::steamworks
