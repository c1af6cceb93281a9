#pragma once
// Small master data for the item views: objects with chosen group flags and unlock achievements,
// loaded into the store, and saved achievement records.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/testing/TestWorld.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/MasterDatabaseBuilder.h"
#include "game/masterdata/ObjectAssetCache.h"
#include "game/services/save/SaveManager.h"

namespace game::testing {

struct TestObject {
  std::string id;
  int group = 1;
  std::string unlock;  // the unlock achievement, empty for none
  bool enable = true;
};

inline ObjectMaster MakeTestObject(const TestObject& o) {
  return ObjectMaster(InternedString(o.id), o.enable, 1, InternedString("alias_" + o.id), InternedString("label"), o.group,
                      InternedString("voice_" + o.id), InternedString("prefabs/objects/" + o.id),
                      InternedString("sprites/objects/" + o.id), InternedString(o.unlock));
}

// Objects obj_001.. with the given groups.
inline std::vector<TestObject> NumberedObjects(const std::vector<int>& groups) {
  std::vector<TestObject> objects;
  for (size_t i = 0; i < groups.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    objects.push_back({"obj_" + std::string(3 - std::min<size_t>(3, number.size()), '0') + number, groups[i], "", true});
  }
  return objects;
}

// Loads the objects and, for each distinct unlock id, an achievement with that target count.
inline void LoadMasterData(const std::vector<TestObject>& objects, int target = 10) {
  std::vector<ObjectMaster> rows;
  std::vector<AchievementMaster> achievements;
  for (const TestObject& o : objects) {
    rows.push_back(MakeTestObject(o));
    if (o.unlock.empty() || o.unlock.rfind("missing", 0) == 0) continue;
    bool seen = false;
    for (const AchievementMaster& a : achievements) seen = seen || a.ID().View() == o.unlock;
    if (!seen) achievements.emplace_back(InternedString(o.unlock), InternedString(o.id), InternedString(""),
                                         InternedString("total_merge"), target, InternedString::None());
  }
  MasterDatabaseBuilder builder;
  builder.Append<ObjectMaster>(rows);
  builder.Append<AchievementMaster>(achievements);
  const std::vector<std::byte> image = builder.Build();
  MasterDataStore::Instance().Load(image);
}

// The shipped master data, with every object's assets loaded.
inline void LoadShippedObjects(engine::testing::TestWorld& world) {
  MasterDataStore::Instance().LoadSync(MasterDataKeys::AssetKey);
  engine::Task<> preload = ObjectAssetCache::Instance().LoadAsync();
  ASSERT_TRUE(world.StepUntil([&] { return preload.IsCompleted(); }, 60));
  preload.GetResult();
}

inline void LoadSave(engine::testing::TestWorld& world) {
  engine::Task<> load = SaveManager::Instance().LoadAsync({});
  ASSERT_TRUE(world.StepUntil([&] { return load.IsCompleted(); }, 60));
  load.GetResult();
}

inline void PutRecord(const std::string& id, int counter, int target) {
  auto record = std::make_shared<AchievementProgressRecord>();
  record->Id = id;
  record->Counter.SetValue(counter);
  record->Target = target;
  SaveManager::Instance().PutAchievementRecord(record);
}

}  // namespace game::testing
