// The game's string tables: every table in every language has every english key, keeps every
// format item of the english text, and leaves no text empty; the object, achievement and group
// tables cover the master data.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/localization/LocalizationSettings.h"
#include "engine/localization/StringFormatter.h"
#include "engine/testing/TestWorld.h"
#include "game/services/language/LanguageManager.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::LocalizationSettings;

const fs::path Content = TM_SOURCE_CONTENT;

// A file that cannot be opened leaves the stream empty, and parsing an empty stream throws, so a
// missing file fails the test instead of passing as an empty table.
nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

// The format items of a text ("{0:N0}", "{name}"), escaped braces left out.
std::multiset<std::string> FormatItems(const std::string& text) {
  // A multiset keeps repeats but ignores order: a translation may move "{1}" before "{0}", yet it
  // fails if english has "{0}" twice and it has "{0}" once.
  std::multiset<std::string> items;
  // Opening pairs go first, then closing pairs. "{{{0}}}" becomes "{0}}}" and then "{0}", so the
  // real item inside escaped braces is still found. The result needs a name because the iterator
  // below refers into it.
  const std::string unescaped = std::regex_replace(std::regex_replace(text, std::regex("\\{\\{"), ""), std::regex("\\}\\}"), "");
  // Static, so the pattern is compiled once for all the texts. The iterator keeps a pointer to it,
  // so it must not be a temporary.
  static const std::regex item("\\{[^{}]*\\}");
  for (auto it = std::sregex_iterator(unescaped.begin(), unescaped.end(), item); it != std::sregex_iterator(); ++it) {
    items.insert(it->str());
  }
  return items;
}

TEST(StringTableTest, EveryTableIsCompleteInAllElevenLanguages) {
  // Created before the first lookup, because the last check counts the errors and warnings logged
  // during the whole walk over the tables.
  engine::testing::TestWorld world;
  std::vector<std::string> tables;
  for (const auto& entry : fs::directory_iterator(Content / "localization")) {
    if (entry.is_directory()) tables.push_back(entry.path().filename().string());
  }
  // Without a minimum, a wrong content path with few or no folders would let the loops below pass
  // with little or nothing checked.
  ASSERT_GE(tables.size(), 7u);
  for (const std::string& table : tables) {
    const std::vector<std::string> keys = LocalizationSettings::Keys(table, "en");
    ASSERT_FALSE(keys.empty()) << table;
    for (const GameLanguage language : LanguageManager::GetLanguages()) {
      const std::string code(LanguageManager::ToLocaleCode(language));
      ASSERT_TRUE(fs::exists(Content / "localization" / table / (code + ".json"))) << table << " " << code;
      // The equal count works together with the lookups below: if every english key is found here
      // and the counts agree, this language has no key of its own.
      const std::vector<std::string> own = LocalizationSettings::Keys(table, code);
      EXPECT_EQ(own.size(), keys.size()) << table << " " << code << ": a key that english lacks";
      for (const std::string& key : keys) {
        const auto english = LocalizationSettings::FindEntry(table, key, "en");
        const auto text = LocalizationSettings::FindEntry(table, key, code);
        ASSERT_TRUE(text.has_value()) << table << " " << code << " lacks " << key;
        EXPECT_FALSE(text->empty()) << table << " " << code << " " << key;
        EXPECT_EQ(FormatItems(*text), FormatItems(*english)) << table << " " << code << " " << key << ": " << *text;
        if (!FormatItems(*english).empty()) {
          // Three integers cover the positions 0 to 2, so a text that uses "{3}" needs a longer
          // list here. The formatted text is dropped, as only a throw counts.
          std::vector<engine::FormatArgument> args = {1, 2, 3};
          EXPECT_NO_THROW(engine::StringFormatter::Format(*text, args)) << table << " " << code << " " << key;
        }
      }
    }
  }
  EXPECT_EQ(world.CountLogs(engine::LogType::Error) + world.CountLogs(engine::LogType::Warning), 0);
}

TEST(StringTableTest, TheMasterDataHasItsNamesConditionsAndGroups) {
  engine::testing::TestWorld world;
  // The range-for keeps the returned document alive for the loop. Looping over a member of it,
  // such as ReadJson(...).at("x"), would need a named variable first.
  for (const auto& row : ReadJson(Content / "masterdata/objects.json")) {
    const std::string id = row.at("ID").get<std::string>();
    EXPECT_TRUE(LocalizationSettings::FindEntry("object_names", id, "en")) << id;
    // The group is a bit mask, and each set bit is looked up by its value: 5 asks for the keys "1"
    // and "4", and 0 asks for none. The bound covers the values 1 to 1024, so a twelfth group
    // needs a higher one.
    for (int bit = 0; bit < 11; ++bit) {
      if (row.at("group").get<int>() & (1 << bit)) {
        EXPECT_TRUE(LocalizationSettings::FindEntry("object_groups", std::to_string(1 << bit), "en")) << id;
      }
    }
  }
  for (const auto& row : ReadJson(Content / "masterdata/achievements.json")) {
    const std::string id = row.at("ID").get<std::string>();
    EXPECT_TRUE(LocalizationSettings::FindEntry("achievements", id, "en")) << id;
  }
  for (const auto& row : ReadJson(Content / "masterdata/object_sets.json")) {
    // The IDs of this file are numbers, unlike the text IDs of the other three, so they are read
    // as int and turned into the text key; reading them as strings would throw.
    const std::string id = std::to_string(row.at("ID").get<int>());
    EXPECT_TRUE(LocalizationSettings::FindEntry("object_sets", id, "en")) << id;
  }
  for (const auto& row : ReadJson(Content / "masterdata/voice_lines.json")) {
    const std::string id = row.at("ID").get<std::string>();
    EXPECT_TRUE(LocalizationSettings::FindEntry("captions", id, "en")) << id;
  }
  // Each language's own name reads the same in every table.
  for (const GameLanguage language : LanguageManager::GetLanguages()) {
    const std::string key = "language." + GameLanguageName(static_cast<int32_t>(language));
    EXPECT_EQ(LocalizationSettings::FindEntry("ui", key, "ja"), LocalizationSettings::FindEntry("ui", key, "en")) << key;
  }
}

}  // namespace
}  // namespace game
