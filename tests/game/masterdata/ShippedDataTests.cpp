// The master data the game ships: the image built from content/masterdata loads, validates, and
// holds rows the rest of the game can rely on (the default lineup, the sets, the assets).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterDatabase.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The bytes live in a local string that is gone after the return, so the database must not depend
// on them once it is constructed. Binary mode keeps the platform from translating line endings
// inside the image.
MasterDatabase LoadShipped() {
  std::ifstream in(TM_TEST_MASTERDATA_ASSET, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  return MasterDatabase(std::span(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()));
}

TEST(ShippedData, ImageLiesUnderTheAssetKeyAndValidates) {
  // The game finds the image by its asset key, so the file has to sit at that key plus ".bytes"
  // under the generated content folder.
  EXPECT_EQ(fs::path(TM_TEST_MASTERDATA_ASSET),
            fs::path(TM_TEST_GENERATED_CONTENT_DIR) / (std::string(MasterDataKeys::AssetKey) + ".bytes"));
  const MasterDatabase database = LoadShipped();
  EXPECT_TRUE(database.Validate().IsValid()) << database.Validate().FormatFailures();
}

TEST(ShippedData, DefaultLineupRowsAreEnabledAndAvailableFromTheStart) {
  const MasterDatabase database = LoadShipped();
  const ObjectMasterTable& objects = database.ObjectTable();
  // Stops the test early if the table is too short, because the loop below reads up to index 28.
  ASSERT_GE(objects.Count(), 29);
  // These are positions in key order, not ids. A new object whose key sorts before one of them
  // shifts the later positions and changes which rows are checked.
  for (const int row : {28, 27, 26, 25, 24, 21, 22, 23, 19, 18, 17}) {
    EXPECT_TRUE(objects.All()[row].enable()) << row;
    EXPECT_EQ(objects.All()[row].UnlockAchievementId(), "") << row;
  }
}

TEST(ShippedData, EveryEnabledObjectHasItsOwnPrefabAndSprite) {
  std::set<std::string> prefabs;
  std::set<std::string> sprites;
  const MasterDatabase database = LoadShipped();
  for (const ObjectMaster& object : database.ObjectTable().All()) {
    if (!object.enable()) continue;
    // insert reports false when the key is already in the set, so the second object using a prefab
    // is the one named in the message.
    EXPECT_TRUE(prefabs.insert(object.prefabKey().ToString()).second) << object.ID().ToString() << " shares its prefab key";
    EXPECT_TRUE(sprites.insert(object.spriteKey().ToString()).second) << object.ID().ToString() << " shares its sprite key";
    // Prefabs are looked for as .json in the content folder and sprites as .png in the generated
    // one, so both folders must be up to date.
    EXPECT_TRUE(fs::exists(fs::path(TM_TEST_CONTENT_DIR) / (object.prefabKey().ToString() + ".json"))) << object.prefabKey().ToString();
    EXPECT_TRUE(fs::exists(fs::path(TM_TEST_GENERATED_CONTENT_DIR) / (object.spriteKey().ToString() + ".png"))) << object.spriteKey().ToString();
    EXPECT_TRUE(object.voiceID().View().find('_') != std::string_view::npos) << object.voiceID().ToString();
  }
  // Guards against the loop passing because it skipped nearly everything as disabled.
  EXPECT_GE(prefabs.size(), 28u);
}

TEST(ShippedData, ReferencesBetweenTablesResolve) {
  const MasterDatabase database = LoadShipped();
  // An achievement type missing from this list fails the test, so a new kind has to be added here
  // as well as in the data.
  const std::set<std::string_view> conditionKinds{"max_result", "max_chain",  "object_merge", "top_kind_merge",
                                                  "sum_merges", "sum_result", "sum_chain",    "no_merge_play"};
  for (const AchievementMaster& achievement : database.AchievementTable().All()) {
    const ObjectMaster* reward = database.ObjectTable().FindById(achievement.RewardObjectId());
    // Has to be an ASSERT because the next line reads through the pointer.
    ASSERT_NE(reward, nullptr) << achievement.ID().ToString();
    // Checks the link in both directions. An object names one achievement, so two achievements
    // cannot share a reward.
    EXPECT_EQ(reward->UnlockAchievementId(), achievement.ID()) << "the reward is what the achievement unlocks";
    EXPECT_TRUE(conditionKinds.contains(achievement.type().View())) << achievement.type().ToString();
    EXPECT_GE(achievement.TargetCount(), 1);
    if (achievement.type() == "object_merge") {
      bool named = false;
      // The parameter of this type is matched against an object's name, not its id, so renaming an
      // object in the data can break an achievement.
      for (const ObjectMaster& object : database.ObjectTable().All()) named = named || object.Name() == achievement.Parameter();
      EXPECT_TRUE(named) << achievement.Parameter().ToString();
    }
  }
  for (const ObjectMaster& object : database.ObjectTable().All()) {
    // An empty id means the object needs no achievement, so only the others have to resolve.
    if (object.UnlockAchievementId() != "") {
      EXPECT_NE(database.AchievementTable().FindById(object.UnlockAchievementId()), nullptr) << object.ID().ToString();
    }
  }
}

TEST(ShippedData, AtLeastTwoObjectSetsCanBeApplied) {
  const MasterDatabase database = LoadShipped();
  int applicable = 0;
  for (const ObjectSetMaster& set : database.ObjectSetTable().All()) {
    bool usable = true;
    for (const InternedString& id : {set.Idx_10(), set.Idx_9(), set.Idx_8(), set.Idx_7(), set.Idx_6(), set.Idx_5(), set.Idx_4(),
                                     set.Idx_3(), set.Idx_2(), set.Idx_1(), set.Idx_0()}) {
      const ObjectMaster* object = database.ObjectTable().FindById(id);
      // An id that matches no object is an error in the data and ends the test. A disabled or
      // still locked object is allowed and only keeps its set from being counted.
      ASSERT_NE(object, nullptr) << "set " << set.ID() << ": " << id.ToString();
      // One unusable object among the eleven rules out the whole set, since usable can never turn
      // true again within it.
      usable = usable && object->enable() && object->UnlockAchievementId() == "";
    }
    applicable += usable ? 1 : 0;
  }
  EXPECT_GE(applicable, 2);
}

TEST(ShippedData, ModeBIsSwitchedOnAndVoiceLinesHaveBothGroups) {
  const MasterDatabase database = LoadShipped();
  const FeatureSwitchMaster* modeB = database.FeatureSwitchTable().FindById("mode_b");
  ASSERT_NE(modeB, nullptr);
  EXPECT_TRUE(modeB->enable());
  int chain = 0;
  int thrown = 0;
  for (const VoiceLineMaster& line : database.VoiceLineTable().All()) {
    // Groups are told apart by the prefix of the id alone. A line with neither prefix adds to no
    // count but must still have a caption.
    chain += line.ID().View().starts_with("chain_") ? 1 : 0;
    thrown += line.ID().View().starts_with("throw_") ? 1 : 0;
    EXPECT_TRUE(line.Caption().HasValue()) << line.ID().ToString();
  }
  EXPECT_GE(chain, 2);
  EXPECT_GE(thrown, 2);
}

}  // namespace
}  // namespace game
