// The start-up loads: the master-data asset through Addressables, and the preload of every enabled
// object's sprite and prefab.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetErrors.h"
#include "engine/testing/TestWorld.h"
#include "game/masterdata/MasterDataFormatException.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/MasterDatabaseBuilder.h"
#include "game/masterdata/ObjectAssetCache.h"
#include "tests/game/masterdata/MasterTestRows.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::AssetDatabase;

// A content root of its own: prefabs and sprites copied from the shipped ones under new keys.
class ContentFixture : public ::testing::Test {
 protected:
  // Only makes the folders. A test that wants this root calls UseRoot itself after adding its
  // files; the tests on the shipped asset never do and read from the roots already in place.
  void SetUp() override {
    m_root = m_world.DataDir() / "content";
    fs::create_directories(m_root / "prefabs");
    fs::create_directories(m_root / "sprites");
    fs::create_directories(m_root / "masterdata");
  }
  // Files end up under prefabs/<id> and sprites/<id>, the same keys that Object() derives from an
  // id. The two sources differ: prefabs come from the content folder, sprites from the generated
  // one. copy_file throws if the target already exists, so each id can be added once per test.
  void AddObjectAssets(const std::string& id, const std::string& shipped) {
    fs::copy_file(fs::path(TM_TEST_CONTENT_DIR) / "prefabs/objects" / (shipped + ".json"), m_root / "prefabs" / (id + ".json"));
    fs::copy_file(fs::path(TM_TEST_GENERATED_CONTENT_DIR) / "sprites/objects" / (shipped + ".png"), m_root / "sprites" / (id + ".png"));
  }
  // The shipped content stays behind it for what the prefabs use (materials, animator controller).
  void UseRoot() { AssetDatabase::SetContentRoots({m_root, fs::path(TM_TEST_CONTENT_DIR)}); }
  // assetsOf separates the asset keys from the row id, so two rows can share an id and still point
  // at different files.
  static ObjectMaster Object(const std::string& id, bool enable, const std::string& assetsOf = "") {
    const std::string keys = assetsOf.empty() ? id : assetsOf;
    return ObjectMaster(id, enable, 0, id, "", 1, "x_voice", "prefabs/" + keys, "sprites/" + keys, "");
  }
  // Sends the rows through a built image and the store's own Load, so the cache reads them as it
  // would read real data. The store is a shared instance, and this replaces what it held.
  static void LoadObjects(std::vector<ObjectMaster> objects) {
    MasterDatabaseBuilder builder;
    builder.Append<ObjectMaster>(objects);
    MasterDataStore::Instance().Load(builder.Build());
  }
  // Runs frames until the task completes (a few frames at most).
  template <class T>
  void Finish(engine::Task<T>& task) {
    // The step limit turns a task that never completes into a test failure instead of an endless
    // loop.
    ASSERT_TRUE(m_world.StepUntil([&] { return task.IsCompleted(); }, 30));
  }

  engine::testing::TestWorld m_world;
  fs::path m_root;
};

using ObjectAssetCacheTest = ContentFixture;
using MasterDataLoadTest = ContentFixture;

TEST_F(ObjectAssetCacheTest, PreloadsEnabledObjectsOnly) {
  AddObjectAssets("A", "obj_001");
  AddObjectAssets("C", "obj_002");
  UseRoot();
  // B has no files on disk, so a preload that also asked for disabled rows would fail, as the one
  // for Z does further down. The rows are listed out of key order on purpose of the check that
  // each id gets its own assets.
  LoadObjects({Object("C", true), Object("B", false), Object("A", true)});
  ObjectAssetCache& cache = ObjectAssetCache::Instance();
  engine::Task<> load = cache.LoadAsync();
  EXPECT_FALSE(cache.IsLoaded()) << "the batches complete on a later frame";
  Finish(load);
  // Rethrows whatever made the load fail, so an error shows up here and not as a puzzling mismatch
  // below.
  load.GetResult();
  EXPECT_TRUE(cache.IsLoaded());
  std::set<std::string> ids;
  for (const auto& [id, assets] : cache.Assets()) ids.insert(id);
  EXPECT_EQ(ids, (std::set<std::string>{"A", "C"}));
  // The names come from inside the copied files: obj_001 is the Whale and obj_002 the Shark. They
  // show that A and C were not swapped when the batch results were matched to rows.
  EXPECT_EQ(cache.At("A").Prefab()->Name(), "Whale");
  EXPECT_EQ(cache.At("C").Prefab()->Name(), "Shark");
  ASSERT_NE(cache.At("A").Sprite(), nullptr);
  EXPECT_NE(cache.At("A").Sprite(), cache.At("C").Sprite());
  // An id that was not preloaded throws instead of returning an empty entry.
  EXPECT_THROW(cache.At("B"), engine::ArgumentException);
  EXPECT_EQ(AssetDatabase::ReferenceCount("prefabs/A", AssetDatabase::Kind::Prefab), 0) << "both batches are released";
  EXPECT_EQ(AssetDatabase::ReferenceCount("sprites/C", AssetDatabase::Kind::Registered, typeid(engine::Sprite)), 0);
}

TEST_F(ObjectAssetCacheTest, TwoEnabledRowsWithOneIdKeepTheLaterRow) {
  AddObjectAssets("first", "obj_001");
  AddObjectAssets("second", "obj_002");
  UseRoot();
  LoadObjects({Object("A", true, "first"), Object("A", true, "second")});
  engine::Task<> load = ObjectAssetCache::Instance().LoadAsync();
  Finish(load);
  load.GetResult();
  // Both rows write to the one entry for "A". The Shark prefab belongs to the second row, so the
  // later row has replaced the earlier one.
  ASSERT_EQ(ObjectAssetCache::Instance().Assets().size(), 1u);
  EXPECT_EQ(ObjectAssetCache::Instance().At("A").Prefab()->Name(), "Shark");
}

TEST_F(ObjectAssetCacheTest, MissingAssetFailsThePreloadAndReleasesTheBatches) {
  AddObjectAssets("A", "obj_001");
  // Z has its sprite but no prefab: the sprite batch loads, the prefab batch fails.
  fs::copy_file(fs::path(TM_TEST_GENERATED_CONTENT_DIR) / "sprites/objects/obj_003.png", m_root / "sprites" / "Z.png");
  UseRoot();
  LoadObjects({Object("A", true), Object("Z", true)});
  engine::Task<> load = ObjectAssetCache::Instance().LoadAsync();
  Finish(load);
  // The failure is stored in the task. LoadAsync and Finish both pass normally, and the exception
  // comes out only when the result is asked for.
  EXPECT_THROW(load.GetResult(), engine::InvalidKeyException);
  EXPECT_FALSE(ObjectAssetCache::Instance().IsLoaded());
  // Runs two more frames before the counts are read, so that whatever the failed load settles on a
  // later frame is included.
  m_world.Step(2);
  EXPECT_EQ(AssetDatabase::ReferenceCount("prefabs/A", AssetDatabase::Kind::Prefab), 0);
  EXPECT_EQ(AssetDatabase::ReferenceCount("sprites/A", AssetDatabase::Kind::Registered, typeid(engine::Sprite)), 0);
  // Z's sprite did load, so this count shows that the successful batch is released along with the
  // failed one.
  EXPECT_EQ(AssetDatabase::ReferenceCount("sprites/Z", AssetDatabase::Kind::Registered, typeid(engine::Sprite)), 0);
}

TEST_F(MasterDataLoadTest, ShippedAssetLoadsAndEveryEnabledObjectIsPreloaded) {
  engine::Task<> load = MasterDataStore::Instance().LoadAsync(std::string(MasterDataKeys::AssetKey));
  EXPECT_FALSE(MasterDataStore::IsLoaded()) << "an Addressables load completes on a later frame";
  Finish(load);
  load.GetResult();
  ASSERT_TRUE(MasterDataStore::IsLoaded());
  EXPECT_EQ(AssetDatabase::ReferenceCount(MasterDataKeys::AssetKey, AssetDatabase::Kind::Text), 0) << "the handle is released";

  engine::Task<> preload = ObjectAssetCache::Instance().LoadAsync();
  Finish(preload);
  preload.GetResult();
  size_t enabled = 0;
  for (const ObjectMaster& object : MasterDataStore::ObjectTable().All()) {
    if (!object.enable()) {
      EXPECT_EQ(ObjectAssetCache::Instance().Assets().count(object.ID().ToString()), 0u) << object.ID().ToString();
      continue;
    }
    ++enabled;
    const ObjectAssets& assets = ObjectAssetCache::Instance().At(object.ID());
    EXPECT_NE(assets.Sprite(), nullptr) << object.ID().ToString();
    ASSERT_NE(assets.Prefab(), nullptr) << object.ID().ToString();
    // Ties the row to its file: the name stored in the prefab must equal the name in the master
    // data, so a prefab key pointing at the wrong object fails here.
    EXPECT_EQ(assets.Prefab()->Name(), object.Name().View());
  }
  // The loop has already found an entry for each enabled row. Equal totals also rule out extra
  // entries and two enabled rows sharing one id, which would leave the cache smaller than the
  // count.
  EXPECT_EQ(ObjectAssetCache::Instance().Assets().size(), enabled);
  EXPECT_GE(enabled, 28u);
}

TEST_F(MasterDataLoadTest, FailedLoadsReleaseTheHandleAndKeepTheDatabase) {
  // This file exists, so its load gets as far as reading the image, while masterdata/missing has
  // no file at all. The cases therefore fail at different stages, and each must release its
  // handle.
  std::ofstream(m_root / "masterdata" / "garbage.bytes", std::ios::binary) << "\x81\xA3obj\x92\xD2";
  UseRoot();
  // Loaded first so that there is a database to lose: every failed load must leave this row in
  // place.
  LoadObjects({Object("kept", true)});
  const struct {
    const char* key;
    bool cancel;
  } cases[] = {{"masterdata/garbage", false}, {"masterdata/missing", false}, {"masterdata/garbage", true}};
  for (const auto& c : cases) {
    engine::CancellationTokenSource source;
    engine::Task<> load = MasterDataStore::Instance().LoadAsync(c.key, source.Token());
    // Cancels before any frame has run. The status must then be Canceled even though the same key
    // ends as Faulted when left alone.
    if (c.cancel) source.Cancel();
    Finish(load);
    EXPECT_EQ(load.Status(), c.cancel ? engine::TaskStatus::Canceled : engine::TaskStatus::Faulted) << c.key;
    EXPECT_ANY_THROW(load.GetResult()) << c.key;
    m_world.Step(2);
    EXPECT_EQ(AssetDatabase::ReferenceCount(c.key, AssetDatabase::Kind::Text), 0) << c.key;
    EXPECT_EQ(MasterDataStore::ObjectTable().All()[0].ID(), "kept") << c.key;
  }
  // The loop accepts any exception because its cases throw different ones. This extra load pins
  // the type for unreadable content.
  engine::Task<> garbage = MasterDataStore::Instance().LoadAsync("masterdata/garbage");
  Finish(garbage);
  EXPECT_THROW(garbage.GetResult(), MasterDataFormatException);
}

TEST_F(MasterDataLoadTest, LoadSyncReadsTheAssetAtOnce) {
  // No frame is stepped in this test, so the table has to be ready, and the handle released, by
  // the time the call returns.
  MasterDataStore::Instance().LoadSync(MasterDataKeys::AssetKey);
  EXPECT_GE(MasterDataStore::ObjectTable().Count(), 29);
  EXPECT_EQ(AssetDatabase::ReferenceCount(MasterDataKeys::AssetKey, AssetDatabase::Kind::Text), 0);
}

}  // namespace
}  // namespace game
