// The store client host.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "game/services/steam/SteamClientHost.h"

namespace game {
namespace {

using engine::testing::TestWorld;

TEST(SteamClientHostTest, AskingTwiceMakesOneHostThatSurvivesSceneLoads) {
  TestWorld world;
  EXPECT_FALSE(SteamClientHost::Initialized()) << "no store client by default";
  SteamClientHost* host = SteamClientHost::Instance();
  EXPECT_FALSE(SteamClientHost::Initialized());
  EXPECT_EQ(SteamClientHost::Instance(), host);
  EXPECT_EQ(engine::FindObjectsOfType<SteamClientHost>().size(), 1u);
  world.LoadEmptyScene("elsewhere");
  EXPECT_EQ(SteamClientHost::Instance(), host);
}

}  // namespace
}  // namespace game
