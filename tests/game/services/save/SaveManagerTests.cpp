// The saved lineup entries and volume levels.

#include <gtest/gtest.h>

#include <limits>

#include "engine/testing/TestWorld.h"
#include "game/services/save/SaveManager.h"

namespace game {
namespace {

using engine::testing::TestWorld;

TEST(SaveManagerTest, LineupEntriesAndVolumes) {
  TestWorld world;
  const SaveManager& save = SaveManager::Instance();
  int row = 0;
  EXPECT_TRUE(save.TryGetLineupEntry(10, row));
  EXPECT_EQ(row, 10);
  EXPECT_FALSE(save.TryGetLineupEntry(11, row));
  EXPECT_EQ(row, std::numeric_limits<int32_t>::max());
  EXPECT_FALSE(save.TryGetLineupEntry(-1, row));
  EXPECT_FLOAT_EQ(SaveManager::LevelToVolume(50), 0.5f);
  EXPECT_FLOAT_EQ(SaveManager::LevelToVolume(-3), 0.0f);
  EXPECT_FLOAT_EQ(SaveManager::LevelToVolume(150), 1.5f);
}

}  // namespace
}  // namespace game
