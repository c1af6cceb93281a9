// Locales, string tables, lookups with fallback, formatting, localized strings and assets, and the
// system language.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Exceptions.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/localization/LocalizedAsset.h"
#include "engine/localization/LocalizedString.h"
#include "engine/localization/StringFormatter.h"
#include "engine/localization/SystemLanguage.h"
#include "engine/testing/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;
namespace fs = std::filesystem;

// A content root with two locales and one table.
class LocalizationFixture : public ::testing::Test {
 protected:
  // Builds the content tree inside the world's data directory and only then makes it the content
  // root. The tables differ on purpose: "only_en" is absent from the Japanese one to force a
  // fallback, and "bad" has an unclosed brace in both languages, so that no fallback could format
  // it either.
  void SetUp() override {
    m_root = m_world.DataDir() / "content";
    Write("localization/locales.json",
          R"J({"locales": [{"code": "en", "name": "English (en)"}, {"code": "ja", "name": "Japanese (ja)"}]})J");
    Write("localization/menu/en.json", R"({"start": "Start", "score": "Score {0:N0}", "only_en": "English only",
                                           "bad": "Broken {0", "time": "{minutes:00}:{seconds:00}"})");
    Write("localization/menu/ja.json", R"({"start": "スタート", "score": "スコア {0:N0}", "bad": "壊れた {0",
                                           "time": "{minutes:00}分{seconds:00}秒"})");
    Write("fonts/en.txt", "latin");
    Write("fonts/ja.txt", "cjk");
    AssetDatabase::SetContentRoots({m_root});
  }
  // The parent directories come first because an ofstream doesn't create them. The stream is a
  // temporary, so it is flushed and closed at the end of the statement and the text can be read
  // back at once.
  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((m_root / path).parent_path());
    std::ofstream(m_root / path) << text;
  }
  static Locale Ja() { return LocalizationSettings::LocaleFromCode("ja"); }

  TestWorld m_world;
  fs::path m_root;
};

TEST(StringFormatterTest, FormatItems) {
  struct Case {
    const char* format;
    std::vector<FormatArgument> args;
    const char* expected;
  };
  // Ties round away from zero: 2.25 gives 2.3, 0.125 gives 0.13 and 999.5 gives 1,000. The first
  // two are exact in binary, so they are real ties. Width counts characters, not bytes: "日本" in a
  // field of 3 gets one space although it takes six bytes in UTF-8. A negative width aligns left.
  // In D3 the sign isn't counted among the digits, so -5 becomes -005. A named argument also
  // answers to its position, which is why "{0} and {name}" prints Bo twice.
  const std::vector<Case> cases = {
      {"{0}", {7}, "7"},
      {"{0:00}", {7}, "07"},
      {"{0:00}", {123}, "123"},
      {"{0:0.0}", {2.25}, "2.3"},
      {"{0:F2}", {0.125}, "0.13"},
      {"{0:N0}", {999.5}, "1,000"},
      {"{0:0.##}", {1.5}, "1.5"},
      {"{0,5}|", {42}, "   42|"},
      {"{0,-5}|", {42}, "42   |"},
      {"{0,3}", {"日本"}, " 日本"},
      {"{1:N0} / {0}", {"a", 1234567}, "1,234,567 / a"},
      {"{0:N2}", {-1234.5}, "-1,234.50"},
      {"{0:F1}", {3.14159}, "3.1"},
      {"{0:D3}", {-5}, "-005"},
      {"{0:#,##0}", {1000}, "1,000"},
      {"{0:X4}", {255}, "00FF"},
      {"{{0}} {0}", {1}, "{0} 1"},
      {"{{}}", {}, "{}"},
      {"{name} has {count:00}", {FormatArgument::Named("name", "Ann"), FormatArgument::Named("count", 3)}, "Ann has 03"},
      {"{0} and {name}", {FormatArgument::Named("name", "Bo")}, "Bo and Bo"},
      {"{0:00}m", {1.5}, "02m"},
      {"{0}", {2.5}, "2.5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringFormatter::Format(c.format, c.args), c.expected) << c.format;
  }
}

TEST(StringFormatterTest, BadFormatsThrowNamingThePosition) {
  const std::vector<FormatArgument> one = {1};
  // Covers unclosed and stray braces, an index past the single argument, an empty item, an unknown
  // specifier, a width that isn't a number, an unknown name and a nested brace.
  for (const char* format : {"{", "a {0", "}", "x}y", "{1}", "{}", "{0:Q}", "{0,x}", "{nobody}", "{0{1}}", "{0:D2}"}) {
    // D takes whole numbers only, so its case needs 1.5 to fail. The other formats get the integer
    // 1, which leaves the format text as the sole cause of their errors.
    const std::vector<FormatArgument> args = std::string(format) == "{0:D2}" ? std::vector<FormatArgument>{1.5} : one;
    try {
      StringFormatter::Format(format, args);
      ADD_FAILURE() << format << " was accepted";
    } catch (const FormatException& e) {
      EXPECT_NE(std::string(e.what()).find("position"), std::string::npos) << e.what();
    }
  }
}

TEST_F(LocalizationFixture, LookupUsesTheSelectedLocaleAndFallsBackToEnglish) {
  EXPECT_EQ(LocalizationSettings::GetLocalizedString("menu", "start"), "Start") << "no selection reads english";
  LocalizationSettings::SetSelectedLocale(Ja());
  EXPECT_EQ(LocalizationSettings::GetLocalizedString("menu", "start"), "スタート");
  // The key is missing in Japanese, so the English text is used and a warning names the key, which
  // keeps gaps in a translation visible.
  EXPECT_EQ(LocalizationSettings::GetLocalizedString("menu", "only_en"), "English only");
  EXPECT_TRUE(m_world.HasLog(LogType::Warning, "only_en"));
  EXPECT_EQ(LocalizationSettings::GetLocalizedString("menu", "nowhere"), "nowhere") << "the key, never empty";
  EXPECT_TRUE(m_world.HasLog(LogType::Warning, "nowhere"));
  // A missing table behaves like a missing key: the caller gets the key back and nothing is
  // thrown.
  EXPECT_EQ(LocalizationSettings::GetLocalizedString("missing_table", "x"), "x");

  const std::vector<FormatArgument> score = {12345};
  // The arguments go into the selected locale's text, and N0 groups 12345 as 12,345.
  EXPECT_EQ(LocalizationSettings::GetLocalizedString("menu", "score", score), "スコア 12,345");
  const std::vector<FormatArgument> time = {FormatArgument::Named("minutes", 3), FormatArgument::Named("seconds", 7)};
  EXPECT_EQ(LocalizationSettings::GetLocalizedString("menu", "time", time), "03分07秒");
  // A format error doesn't reach the caller and doesn't trigger the fallback: the Japanese entry
  // comes back as written, with an error in the log.
  EXPECT_EQ(LocalizationSettings::GetLocalizedString("menu", "bad", score), "壊れた {0") << "a bad entry shows unformatted";
  EXPECT_TRUE(m_world.HasLog(LogType::Error, "bad"));

  // A code without a table of its own (the out-of-range language's) reads english.
  LocalizationSettings::SetSelectedLocale(LocalizationSettings::LocaleFromCode("xx"));
  EXPECT_EQ(LocalizationSettings::GetLocalizedString("menu", "start"), "Start");
  EXPECT_EQ(LocalizationSettings::GetLocalizedString("../menu", "start"), "start") << "a table name is no path";
}

TEST_F(LocalizationFixture, MalformedTablesAndLocalesAreLoggedAndReadEmpty) {
  // The value is a number where a string is required. That makes the table malformed, so looking
  // up "a" yields the key itself.
  Write("localization/broken/en.json", R"({"a": 1})");
  EXPECT_EQ(LocalizationSettings::GetLocalizedString("broken", "a"), "a");
  EXPECT_TRUE(m_world.HasLog(LogType::Error, "broken"));
  ASSERT_EQ(LocalizationSettings::AvailableLocales().size(), 2u);
  // Locales keep the order of locales.json, so index 1 is Japanese.
  EXPECT_EQ(LocalizationSettings::AvailableLocales()[1].Name, "Japanese (ja)");
}

TEST_F(LocalizationFixture, InitialisationCompletesOnALaterFrameTheFirstTimeOnly) {
  // The first call can't be finished when it returns; one step completes it. Later calls hand back
  // a task that has already succeeded, so code awaiting it must cope with both cases.
  Task<> first = LocalizationSettings::InitializationOperation();
  EXPECT_EQ(first.Status(), TaskStatus::Pending);
  m_world.Step();
  EXPECT_EQ(first.Status(), TaskStatus::Succeeded);
  EXPECT_TRUE(LocalizationSettings::IsInitialized());
  EXPECT_EQ(LocalizationSettings::InitializationOperation().Status(), TaskStatus::Succeeded);
}

TEST_F(LocalizationFixture, LocalizedStringsFollowTheLocaleWhileTheyHaveHandlers) {
  LocalizedString a("menu", "start");
  LocalizedString b("menu", "score");
  // Set before the handler is added, because adding one delivers the current string at once and
  // that string needs its argument.
  b.SetArguments({99});
  std::vector<std::string> seenA, seenB;
  const int idA = a.AddStringChanged([&](const std::string& s) { seenA.push_back(s); });
  b.AddStringChanged([&](const std::string& s) { seenB.push_back(s); });
  EXPECT_EQ(seenA, std::vector<std::string>{"Start"}) << "a handler hears the current string at once";
  int localeChanges = 0;
  LocalizationSettings::AddSelectedLocaleChanged([&](const Locale&) { ++localeChanges; });
  // This one call reaches both strings and the settings' own handler before it returns; no step is
  // needed.
  LocalizationSettings::SetSelectedLocale(Ja());
  EXPECT_EQ(seenA.back(), "スタート") << "in the same frame";
  EXPECT_EQ(seenB.back(), "スコア 99");
  LocalizationSettings::SetSelectedLocale(Ja());
  EXPECT_EQ(localeChanges, 1) << "selecting the selected locale changes nothing";
  a.RemoveStringChanged(idA);
  LocalizationSettings::SetSelectedLocale(LocalizationSettings::LocaleFromCode("en"));
  // Only "Start" and "スタート" were heard: the switch back to English came after the handler was
  // removed. String b still listens and follows it.
  EXPECT_EQ(seenA.size(), 2u);
  EXPECT_EQ(seenB.back(), "Score 99");
  b.SetArguments({1000});
  // Changes no locale, so this covers the other way to an update: new arguments followed by an
  // explicit refresh.
  b.RefreshString();
  EXPECT_EQ(seenB.back(), "Score 1,000");
  {
    // Leaves its scope with a handler still attached. The destructor has to end the subscription,
    // or the next locale change would call into a dead object.
    LocalizedString gone("menu", "start");
    gone.AddStringChanged([](const std::string&) {});
  }
  LocalizationSettings::SetSelectedLocale(Ja());  // the destroyed string no longer listens
  EXPECT_EQ(seenB.back(), "スコア 1,000");
}

TEST_F(LocalizationFixture, LocalizedAssetsLoadPerLocaleAndDropOvertakenLoads) {
  LocalizedAsset<TextAsset> font;
  // Asset keys are written without the extension: "fonts/en" loads fonts/en.txt.
  font.SetAssetKey("en", "fonts/en");
  font.SetAssetKey("ja", "fonts/ja");
  std::vector<std::string> seen;
  // A null asset is recorded as "null", so a failed load can be told apart from a handler that was
  // never called.
  font.AddAssetChanged([&](TextAsset* t) { seen.push_back(t ? t->Text() : "null"); });
  EXPECT_TRUE(seen.empty()) << "an asynchronous load hands the asset on a later frame";
  EXPECT_TRUE(font.IsLoading());
  LocalizationSettings::SetSelectedLocale(Ja());  // overtakes the english load
  m_world.StepUntil([&] { return !font.IsLoading(); }, 10);
  // No step ran between the subscription and the change of locale, so the English load was still
  // pending. Its result must be dropped, which leaves "cjk" as the single delivery.
  EXPECT_EQ(seen, std::vector<std::string>{"cjk"});
  font.SetWaitForCompletion(true);
  LocalizationSettings::SetSelectedLocale(LocalizationSettings::LocaleFromCode("ko"));  // no entry: english's
  EXPECT_EQ(seen.back(), "latin") << "waiting for completion hands it in the call";
  // The current locale still falls back to the English entry, so pointing that entry at a missing
  // asset makes the refresh fail. The handler is told with null, and the error names the key.
  font.SetAssetKey("en", "fonts/none");
  font.Refresh();
  EXPECT_EQ(seen.back(), "null");
  EXPECT_TRUE(m_world.HasLog(LogType::Error, "fonts/none"));
}

TEST(SystemLanguageTest, LocaleNamesMapToSystemLanguages) {
  struct Case {
    const char* name;
    SystemLanguage expected;
  };
  // The encoding after a dot and the modifier after @ don't affect the result, and both "_" and
  // "-" separate the parts. For Chinese the script or region decides: Hant, TW and HK give
  // Traditional, Hans, CN and SG give Simplified, and a bare "zh" stays plain Chinese. "C",
  // "POSIX" and the empty name carry no language.
  for (const Case& c : std::vector<Case>{{"fr_FR.UTF-8", SystemLanguage::French},
                                         {"de_DE@euro", SystemLanguage::German},
                                         {"nl_NL.UTF-8", SystemLanguage::Dutch},
                                         {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
                                         {"zh_HK", SystemLanguage::ChineseTraditional},
                                         {"zh_Hant_TW", SystemLanguage::ChineseTraditional},
                                         {"zh_CN.GB2312", SystemLanguage::ChineseSimplified},
                                         {"zh_SG", SystemLanguage::ChineseSimplified},
                                         {"zh-Hans", SystemLanguage::ChineseSimplified},
                                         {"zh", SystemLanguage::Chinese},
                                         {"ja_JP.UTF-8", SystemLanguage::Japanese},
                                         {"pt_BR", SystemLanguage::Portuguese},
                                         {"C", SystemLanguage::Unknown},
                                         {"POSIX", SystemLanguage::Unknown},
                                         {"", SystemLanguage::Unknown}}) {
    EXPECT_EQ(SystemLanguageOfLocaleName(c.name), c.expected) << c.name;
  }
}

// The order is LC_ALL, then LC_MESSAGES, then LANG. Each variable holds a different language, so
// the answer shows which one was used. The environment changes between the calls, so
// GetSystemLanguage has to read it anew each time.
TEST(SystemLanguageTest, TheEnvironmentIsReadInTheCLibrarysOrder) {
  ::setenv("LC_ALL", "", 1);
  ::setenv("LC_MESSAGES", "ko_KR.UTF-8", 1);
  ::setenv("LANG", "ru_RU.UTF-8", 1);
  // An empty LC_ALL counts as unset, so LC_MESSAGES decides, ahead of LANG.
  EXPECT_EQ(GetSystemLanguage(), SystemLanguage::Korean);
  ::setenv("LC_ALL", "it_IT", 1);
  // Once LC_ALL has a value it overrides the other two, which are still set.
  EXPECT_EQ(GetSystemLanguage(), SystemLanguage::Italian);
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_MESSAGES");
  EXPECT_EQ(GetSystemLanguage(), SystemLanguage::Russian);
  ::unsetenv("LANG");
  // With all three variables gone the result is Unknown, not a default language.
  EXPECT_EQ(GetSystemLanguage(), SystemLanguage::Unknown);
}

}  // namespace
}  // namespace engine
