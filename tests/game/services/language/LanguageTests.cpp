// The language names and the language manager.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/task/Task.h"
#include "engine/testing/TestWorld.h"
#include "game/services/language/GameLanguage.h"
#include "game/services/language/LanguageManager.h"

namespace game {
namespace {

using engine::testing::TestWorld;

TEST(GameLanguageTest, NamesAndParsingAgree) {
  for (int32_t value = 0; value <= 10; ++value) {
    const std::string name = GameLanguageName(value);
    ASSERT_EQ(ParseGameLanguage(name), static_cast<GameLanguage>(value)) << name;
  }
  EXPECT_EQ(GameLanguageName(1), "english");
  EXPECT_EQ(GameLanguageName(42), "42");
  EXPECT_EQ(ParseGameLanguage("English"), std::nullopt) << "names compare case-sensitively";
}

TEST(LanguageManagerTest, AnUnknownNameIsLoggedAndTheCallCompletes) {
  TestWorld world;
  engine::Task<> known = LanguageManager::Instance().ChangeLanguageAsync("german");
  EXPECT_EQ(known.Status(), engine::TaskStatus::Succeeded);
  EXPECT_EQ(LanguageManager::Instance().Current(), GameLanguage::german);
  engine::Task<> unknown = LanguageManager::Instance().ChangeLanguageAsync("klingon");
  EXPECT_EQ(unknown.Status(), engine::TaskStatus::Succeeded);
  EXPECT_TRUE(world.HasLog(engine::LogType::Error, "klingon"));
  EXPECT_EQ(LanguageManager::Instance().Current(), GameLanguage::german);
}

}  // namespace
}  // namespace game
