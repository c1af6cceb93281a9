// The store: accessors before and after a load, replacement by a later load, a failed load, the dump.

#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"
#include "game/masterdata/MasterDataFormatException.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/MasterDatabaseBuilder.h"
#include "tests/game/masterdata/MasterTestRows.h"

namespace game {
namespace {

// Fills two of the five tables and leaves the others out of the image. The switch row has no name
// on purpose: the dump test expects it to be printed as null.
std::vector<std::byte> ImageOf(std::vector<ObjectMaster> objects) {
  MasterDatabaseBuilder builder;
  builder.Append<ObjectMaster>(objects);
  builder.Append<FeatureSwitchMaster>({FeatureSwitchMaster("mode_b", InternedString::None(), true)});
  return builder.Build();
}

// Goes through three states: no store yet, a store without a database, and a store after its first
// load.
TEST(MasterDataStore, AccessorsFailClearlyUntilALoadCompletes) {
  engine::testing::TestWorld world;
  EXPECT_FALSE(MasterDataStore::IsLoaded());
  const auto readBeforeLoad = [] { (void)MasterDataStore::ObjectTable(); };
  EXPECT_THROW(readBeforeLoad(), engine::InvalidOperationException);
  EXPECT_THROW((void)MasterDataStore::ObjectSetTable(), engine::InvalidOperationException);
  MasterDataStore::Instance();
  EXPECT_FALSE(MasterDataStore::IsLoaded()) << "an empty store holds no database";

  MasterDataStore::Instance().Load(ImageOf({testing::MakeObject("b"), testing::MakeObject("a")}));
  EXPECT_TRUE(MasterDataStore::IsLoaded());
  // The rows were given as b, a and come back sorted by key.
  EXPECT_EQ(MasterDataStore::ObjectTable().All()[0].ID(), "a");
  // The image has no voice lines. Once a database is loaded, such a table reads as empty instead
  // of throwing.
  EXPECT_EQ(MasterDataStore::VoiceLineTable().Count(), 0);
  EXPECT_TRUE(MasterDataStore::FeatureSwitchTable().FindById("mode_b")->enable());
}

// A load swaps in a new database and leaves the old one unchanged, so whoever holds the shared
// pointer can go on reading the old rows.
TEST(MasterDataStore, LaterLoadReplacesTheDatabaseAndOldTablesStayValid) {
  engine::testing::TestWorld world;
  MasterDataStore& store = MasterDataStore::Instance();
  store.Load(ImageOf({testing::MakeObject("first")}));
  const std::shared_ptr<const MasterDatabase> first = store.Database();
  store.Load(ImageOf({testing::MakeObject("second")}));
  EXPECT_NE(store.Database(), first);
  EXPECT_EQ(MasterDataStore::ObjectTable().All()[0].ID(), "second");
  EXPECT_EQ(first->ObjectTable().All()[0].ID(), "first");
}

// The failure is tried on an empty store and on a loaded one. Neither may change state, so the new
// database must be complete before it replaces the current one.
TEST(MasterDataStore, FailedLoadKeepsThePreviousDatabase) {
  engine::testing::TestWorld world;
  MasterDataStore& store = MasterDataStore::Instance();
  // 0x81 announces a map with one entry and 0xA7 a key of seven bytes, but the image ends there.
  EXPECT_THROW(store.Load(testing::ToBytes({0x81, 0xA7})), MasterDataFormatException);
  EXPECT_FALSE(MasterDataStore::IsLoaded());
  store.Load(ImageOf({testing::MakeObject("kept")}));
  // 0x90 is an empty array, where the header has to be a map.
  EXPECT_THROW(store.Load(testing::ToBytes({0x90})), MasterDataFormatException);
  EXPECT_EQ(MasterDataStore::ObjectTable().All()[0].ID(), "kept");
}

TEST(MasterDataStore, DumpWritesEveryTableToTheLog) {
  engine::testing::TestWorld world;
  MasterDataStore::Instance().Load(ImageOf({testing::MakeObject("obj_dump")}));
  // Clearing the log keeps messages written during the load out of the exact count below.
  world.ClearLogs();
  MasterDataStore::Instance().DumpTables();
  EXPECT_EQ(world.CountLogs(engine::LogType::Log), 10);
  EXPECT_TRUE(world.HasLog(engine::LogType::Log, "ObjectTable rows:"));
  EXPECT_TRUE(world.HasLog(engine::LogType::Log, "{obj_dump} ID: \"obj_dump\", enable: true"));
  EXPECT_TRUE(world.HasLog(engine::LogType::Log, "name: null, enable: true"));
}

// The first world must be gone before the second one starts, hence the inner scope. A store that
// outlived its world would carry its tables into the next test.
TEST(MasterDataStore, EachTestWorldStartsWithoutAStore) {
  {
    engine::testing::TestWorld world;
    MasterDataStore::Instance().Load(ImageOf({testing::MakeObject("a")}));
  }
  engine::testing::TestWorld world;
  EXPECT_FALSE(MasterDataStore::IsLoaded());
}

}  // namespace
}  // namespace game
