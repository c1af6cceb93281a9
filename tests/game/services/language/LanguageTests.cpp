// The language names and the language manager.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/localization/LocalizationSettings.h"
#include "engine/steamworks/SteamApi.h"
#include "engine/steamworks/StoreTestApi.h"
#include "engine/task/Task.h"
#include "engine/testing/TestWorld.h"
#include "game/services/language/GameLanguage.h"
#include "game/services/language/LanguageManager.h"
#include "game/services/steam/SteamStatus.h"

namespace game {
namespace {

using engine::testing::TestWorld;

// LC_ALL and LC_MESSAGES take precedence over LANG, so they are cleared first; otherwise the
// settings of the machine running the tests would win. The change holds for the whole process,
// which is why callers unset LANG when they are done.
void SetSystemLocale(const char* locale) {
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_MESSAGES");
  ::setenv("LANG", locale, 1);
}

std::string SelectedCode() {
  // The selected locale may be absent. The placeholder text keeps the comparison valid and shows
  // up readably when a check fails.
  const auto locale = engine::LocalizationSettings::SelectedLocale();
  return locale ? locale->Code : "(none)";
}

TEST(GameLanguageTest, NamesAndParsingAgree) {
  // The languages are numbered 0 to 10 without gaps, and each must survive the trip from number to
  // name and back.
  for (int32_t value = 0; value <= 10; ++value) {
    const std::string name = GameLanguageName(value);
    ASSERT_EQ(ParseGameLanguage(name), static_cast<GameLanguage>(value)) << name;
  }
  EXPECT_EQ(GameLanguageName(1), "english");
  // Outside that range the name is just the number as text, and parsing does not accept numbers,
  // so such a value cannot make the round trip.
  EXPECT_EQ(GameLanguageName(42), "42");
  EXPECT_EQ(ParseGameLanguage("English"), std::nullopt) << "names compare case-sensitively";
  EXPECT_EQ(ParseGameLanguage("4"), std::nullopt) << "a number is no name";
}

TEST(LanguageManagerTest, WithoutTheStoreTheSystemLanguageDecides) {
  TestWorld world;
  ASSERT_FALSE(SteamStatus::IsReady());
  struct Case {
    const char* locale;
    GameLanguage expected;
  };
  // Languages the game lacks, such as Dutch and Swedish, end in English. Chinese needs its region:
  // zh_TW gives tchinese and zh_CN schinese, while a bare zh is not enough and gives English. The
  // plain C locale names no language and also gives English.
  for (const Case& c : {Case{"fr_FR.UTF-8", GameLanguage::french}, Case{"nl_NL.UTF-8", GameLanguage::english},
                        Case{"zh", GameLanguage::english}, Case{"zh_TW.UTF-8", GameLanguage::tchinese},
                        Case{"zh_CN.UTF-8", GameLanguage::schinese}, Case{"ko_KR.UTF-8", GameLanguage::koreana},
                        Case{"pt_BR.UTF-8", GameLanguage::portuguese}, Case{"sv_SE.UTF-8", GameLanguage::english},
                        Case{"C", GameLanguage::english}}) {
    SetSystemLocale(c.locale);
    EXPECT_EQ(LanguageManager::GetDefaultLanguage(), c.expected) << c.locale;
  }
  ::unsetenv("LANG");
}

TEST(LanguageManagerTest, WithTheStoreReadyTheStoresExactNameDecides) {
  TestWorld world;
  // French is set as a marker: if a store name that is not recognised fell through to the system
  // language, the result would be french and not the expected english.
  SetSystemLocale("fr_FR.UTF-8");
  struct Case {
    const char* storeLanguage;
    GameLanguage expected;
  };
  for (const Case& c : {Case{"koreana", GameLanguage::koreana}, Case{"Japanese", GameLanguage::english},
                        Case{"brazilian", GameLanguage::english}, Case{"", GameLanguage::english},
                        Case{"italian", GameLanguage::italian}}) {
    engine::steamworks::testing::SetUiLanguage(c.storeLanguage);
    ASSERT_TRUE(engine::steamworks::SteamAPI_Init());
    SteamStatus::SetIsReady(true);
    EXPECT_EQ(LanguageManager::GetDefaultLanguage(), c.expected) << c.storeLanguage;
    // Each row starts the API again with its own language, so each start is paired with a
    // shutdown.
    engine::steamworks::SteamAPI_Shutdown();
  }
  EXPECT_EQ(static_cast<int32_t>(LanguageManager::LanguageOfStoreName("koreana")), 4);
  ::unsetenv("LANG");
}

TEST(LanguageManagerTest, ChangingSelectsTheLocaleAndUnknownNamesChangeNothing) {
  TestWorld world;
  LanguageManager& manager = LanguageManager::Instance();
  EXPECT_FALSE(manager.IsLanguageSet());
  // Before the first change the current language already reads as japanese, so only IsLanguageSet
  // can tell a chosen language from this initial value.
  EXPECT_EQ(manager.CurrentLanguage(), GameLanguage::japanese);
  engine::Task<> italian = manager.ChangeLanguageAsync("italian");
  EXPECT_EQ(italian.Status(), engine::TaskStatus::Pending) << "the first initialisation ends on a later frame";
  world.Step();
  EXPECT_EQ(italian.Status(), engine::TaskStatus::Succeeded);
  EXPECT_EQ(manager.CurrentLanguage(), GameLanguage::italian);
  EXPECT_EQ(SelectedCode(), "it");
  EXPECT_TRUE(world.HasLog(engine::LogType::Log, "italian"));

  // "Italian" fails on its capital letter. "4" fails although 4 is the value of koreana, since
  // names are accepted here and numbers are not.
  for (const char* bad : {"Italian", "klingon", "42", "4", ""}) {
    engine::Task<> refused = manager.ChangeLanguageAsync(bad);
    // A refused name still ends as Succeeded, and at once. The status cannot tell a caller that
    // nothing changed; the error log and the unchanged language can.
    EXPECT_EQ(refused.Status(), engine::TaskStatus::Succeeded) << bad;
    EXPECT_TRUE(world.HasLog(engine::LogType::Error, std::string("unknown language '") + bad + "'")) << bad;
    EXPECT_EQ(manager.CurrentLanguage(), GameLanguage::italian) << bad;
    EXPECT_EQ(SelectedCode(), "it") << bad;
  }

  EXPECT_EQ(manager.ChangeLanguageAsync("schinese").Status(), engine::TaskStatus::Succeeded) << "at once after the first";
  EXPECT_EQ(manager.ChangeLanguageAsync("koreana").Status(), engine::TaskStatus::Succeeded);
  EXPECT_TRUE(manager.IsLanguageSet());
  EXPECT_EQ(manager.CurrentLanguage(), GameLanguage::koreana);
  EXPECT_EQ(SelectedCode(), "ko");
  // Resetting forgets that a language was chosen, so IsLanguageSet is false again as at the start
  // of this test.
  manager.ResetStatics();
  EXPECT_FALSE(manager.IsLanguageSet());
}

TEST(LanguageManagerTest, EveryLocaleCodeHasALocaleAndOutOfRangeIsEnglish) {
  TestWorld world;
  for (const GameLanguage language : LanguageManager::GetLanguages()) {
    const std::string code(LanguageManager::ToLocaleCode(language));
    EXPECT_TRUE(engine::LocalizationSettings::GetLocale(code).has_value()) << code;
  }
  EXPECT_EQ(LanguageManager::GetLanguages().size(), 11u);
  // 11 is the first value past the last language and -1 the first below it, so both edges of the
  // range are covered.
  EXPECT_EQ(LanguageManager::ToLocaleCode(static_cast<GameLanguage>(11)), "en");
  EXPECT_EQ(LanguageManager::ToLocaleCode(static_cast<GameLanguage>(-1)), "en");
  EXPECT_TRUE(engine::LocalizationSettings::GetLocale(LanguageManager::OutOfRangeLocaleCode).has_value());
  EXPECT_EQ(LanguageManager::ToLocaleCode(GameLanguage::tchinese), "zh-Hant");
}

TEST(LanguageManagerTest, ASavedLanguageOutsideTheElevenIsReplacedByTheDefault) {
  TestWorld world;
  SetSystemLocale("de_DE.UTF-8");
  LanguageManager& manager = LanguageManager::Instance();
  // 42 lies outside 0 to 10, so the default takes its place, with a warning that names the number.
  // The German system locale keeps that default apart from the English used for unsupported
  // languages. The step is needed because the first initialisation is still running; the valid
  // value 6 below then completes at once.
  engine::Task<> stored = manager.ApplySavedLanguageAsync(42);
  world.Step();
  EXPECT_EQ(stored.Status(), engine::TaskStatus::Succeeded);
  EXPECT_EQ(manager.CurrentLanguage(), GameLanguage::german);
  EXPECT_EQ(SelectedCode(), "de");
  EXPECT_TRUE(world.HasLog(engine::LogType::Warning, "42"));
  EXPECT_EQ(manager.ApplySavedLanguageAsync(6).Status(), engine::TaskStatus::Succeeded);
  EXPECT_EQ(manager.CurrentLanguage(), GameLanguage::russian);
  ::unsetenv("LANG");
}

}  // namespace
}  // namespace game
