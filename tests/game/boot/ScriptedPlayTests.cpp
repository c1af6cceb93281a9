// End to end: the shipped boot scene with the recorded input of tests/e2e/throw.txt picks mode A
// from the menus, throws ten times and merges at least once.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/testing/TestWorld.h"
#include "game/framework/MessageChannel.h"
#include "game/gameplay/MergeEventMessage.h"
#include "game/gameplay/ThrowPhaseController.h"
#include "game/gameplay/ThrowableObject.h"

namespace game {
namespace {

TEST(ScriptedPlayTest, TheRecordedThrowsFromTheBootSceneThrowTenTimesAndMerge) {
  engine::testing::TestWorld world;
  engine::Random::InitState(7);
  std::string error;
  auto script = engine::InputScript::Load(std::string(TM_SOURCE_DIR) + "/tests/e2e/throw.txt", error);
  ASSERT_TRUE(script) << error;
  engine::InputScriptPlayer player;
  ASSERT_TRUE(player.Start(std::move(*script), error)) << error;
  engine::SceneManager::LoadScene("scenes/boot");

  int merges = 0;
  MessageListener mergeListener =
      MessageChannel<IMergeEvent>::Subscribe<int>(&merges, [](IMergeEvent*, int* count) { ++*count; });
  int throws = 0;
  engine::rx::DisposablePtr throwListener;
  // The same draws from the play's start whatever the front end drew before it: reseeded once the
  // script's first eight events (the menus, the movie skip, the start screen's start) have played,
  // before the play draws its first object.
  const size_t total = player.Pending();
  ASSERT_TRUE(world.StepUntil([&] { return player.Pending() <= total - 8; }, 1500));
  engine::Random::InitState(2);
  ASSERT_TRUE(world.StepUntil([&] {
    auto* loop = engine::FindObjectOfType<ThrowPhaseController>();
    if (loop && !throwListener) throwListener = loop->ThrowSignals().Subscribe([&](const engine::rx::Unit&) { ++throws; });
    return loop != nullptr && loop->Holder().Current;
  }, 600)) << "the menus pick mode A, the movie is skipped and the start screen starts a play";
  world.Step(900);
  mergeListener.Dispose();
  if (throwListener) throwListener->Dispose();
  EXPECT_EQ(player.Pending(), 0u);
  EXPECT_EQ(throws, 10);
  EXPECT_GE(merges, 1);
  EXPECT_EQ(world.CountLogs(engine::LogType::Exception), 0);
  EXPECT_EQ(world.CountLogs(engine::LogType::Error), 0);
}

}  // namespace
}  // namespace game
