// The services and scene components the start-up sequence calls, in the forms it relies on: the
// language names, the store host, the scene markers, the tuning assets' multipliers and the lineup.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/assets/JsonUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/task/Task.h"
#include "engine/testing/TestWorld.h"
#include "game/framework/SceneComponentRequest.h"
#include "game/gameplay/GameParameterAsset.h"
#include "game/presentation/SceneProviderA.h"
#include "game/services/language/GameLanguage.h"
#include "game/services/language/LanguageManager.h"
#include "game/services/save/SaveManager.h"
#include "game/services/steam/SteamClientHost.h"

namespace game {
namespace {

using engine::testing::TestWorld;

// Calls the services and components directly, with no bootstrap in the scene. Tests that log,
// await tasks or touch the scene make a TestWorld first and step it where an answer needs a frame;
// the name and multiplier checks are plain calls and need none. There is no shared fixture, so
// each test sets up what it reads.
TEST(GameLanguageTest, NamesAndParsingAgree) {
  for (int32_t value = 0; value <= 10; ++value) {
    const std::string name = GameLanguageName(value);
    ASSERT_EQ(ParseGameLanguage(name), static_cast<GameLanguage>(value)) << name;
  }
  EXPECT_EQ(GameLanguageName(1), "english");
  // A value without a name comes back as its decimal digits, so the call still gives usable text.
  EXPECT_EQ(GameLanguageName(42), "42");
  EXPECT_EQ(ParseGameLanguage("English"), std::nullopt) << "names compare case-sensitively";
}

TEST(LanguageManagerTest, AnUnknownNameIsLoggedAndTheCallCompletes) {
  TestWorld world;
  // A known language is set first so that the last check can tell "left unchanged" from "reset to
  // a default". Both tasks are finished when the call returns, with no frame stepped; the bad name
  // shows only in the log.
  engine::Task<> known = LanguageManager::Instance().ChangeLanguageAsync("german");
  EXPECT_EQ(known.Status(), engine::TaskStatus::Succeeded);
  EXPECT_EQ(LanguageManager::Instance().Current(), GameLanguage::german);
  engine::Task<> unknown = LanguageManager::Instance().ChangeLanguageAsync("klingon");
  EXPECT_EQ(unknown.Status(), engine::TaskStatus::Succeeded);
  EXPECT_TRUE(world.HasLog(engine::LogType::Error, "klingon"));
  EXPECT_EQ(LanguageManager::Instance().Current(), GameLanguage::german);
}

TEST(SteamClientHostTest, AskingTwiceMakesOneHostThatSurvivesSceneLoads) {
  TestWorld world;
  EXPECT_TRUE(SteamClientHost::Initialized()) << "the store client is up by default";
  SteamClientHost* host = SteamClientHost::Instance();
  EXPECT_TRUE(SteamClientHost::Initialized());
  EXPECT_EQ(SteamClientHost::Instance(), host);
  // Counts the objects in the scene, since equal pointers alone would not reveal a second host
  // left beside the first.
  EXPECT_EQ(engine::FindObjectsOfType<SteamClientHost>().size(), 1u);
  world.LoadEmptyScene("elsewhere");
  EXPECT_EQ(SteamClientHost::Instance(), host);
}

TEST(SceneProviderTest, OfTwoMarkersTheEarlierSubscriberAnswers) {
  TestWorld world;
  auto* first = engine::GameObject::Create("first")->AddComponent<SceneProviderA>();
  engine::GameObject::Create("second")->AddComponent<SceneProviderA>();
  // Must come before the request, as a marker cannot answer until its Start has run.
  world.Step();  // both subscribe in their Start
  engine::Task<ComponentLease<SceneProviderA>> acquire = SceneComponentRequest<SceneProviderA>::AcquireAsync({});
  world.Step();
  ASSERT_TRUE(acquire.IsCompleted());
  EXPECT_EQ(acquire.GetResult().Value().Get(), first);
}

TEST(GameParametersTest, MultipliersPastTheTable) {
  struct Case {
    int32_t index;
    float plain;
    float timed;
  };
  // Table (1, 1.5, 2); the timed asset grows by its 0.4 step per position past the end.
  const Case cases[] = {{0, 1.0f, 1.0f}, {2, 2.0f, 2.0f}, {3, 2.0f, 2.4f}, {5, 2.0f, 3.2f}};
  GameParameters plain;
  GameParameterAsset timed;
  // Checked before the table is loaded: with no entries there is no last value to repeat, so even
  // index 0 throws.
  EXPECT_THROW(plain.GetMultiplier(0), engine::ArgumentOutOfRangeException);
  const char* table = R"({"m_multiplierTable": [1.0, 1.5, 2.0]})";
  engine::JsonUtility::FromJsonOverwrite(table, plain);
  // Overwrites only the field named in the JSON, so the timed asset keeps its step and its
  // 180-second limit.
  engine::JsonUtility::FromJsonOverwrite(table, timed);
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(plain.GetMultiplier(c.index), c.plain) << c.index;
    EXPECT_FLOAT_EQ(timed.GetMultiplier(c.index), c.timed) << c.index;
  }
  EXPECT_FLOAT_EQ(timed.TimeLimitSeconds(), 180.0f);
}

TEST(SaveManagerTest, LineupEntriesAndVolumes) {
  TestWorld world;
  engine::Task<> load = SaveManager::Instance().LoadAsync({});
  world.Step();
  ASSERT_EQ(load.Status(), engine::TaskStatus::Succeeded);
  const SaveManager& save = SaveManager::Instance();
  int row = 0;
  EXPECT_TRUE(save.TryGetLineupEntry(10, row));
  EXPECT_EQ(row, 17);
  EXPECT_FALSE(save.TryGetLineupEntry(11, row));
  // A failed lookup overwrites the 17 from before with the largest int32, so callers must test the
  // returned bool before using the row.
  EXPECT_EQ(row, std::numeric_limits<int32_t>::max());
  EXPECT_FALSE(save.TryGetLineupEntry(-1, row));
  EXPECT_FLOAT_EQ(SaveManager::LevelToVolume(50), 0.5f);
  EXPECT_FLOAT_EQ(SaveManager::LevelToVolume(-3), 0.0f);
  // Levels are divided by 100 and cut off at zero below, but not at 1 above: 150 gives 1.5.
  EXPECT_FLOAT_EQ(SaveManager::LevelToVolume(150), 1.5f);
}

}  // namespace
}  // namespace game
