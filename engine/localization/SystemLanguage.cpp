/*
 * Works out the user's language from the locale environment variables. GetSystemLanguage picks the
 * variable, and SystemLanguageOfLocaleName reduces its value to a language code and looks that up.
 * Chinese is settled separately, since script or territory decides which value it gets. Names that
 * match nothing give Unknown.
 */
#include "engine/localization/SystemLanguage.h"

#include <array>
#include <cstdlib>
#include <string>
#include <utility>

namespace engine {

SystemLanguage SystemLanguageOfLocaleName(std::string_view localeName) {
  // Drops encoding and modifier, so "de_DE.UTF-8@euro" becomes "de_DE", and the language is then
  // "de".
  const std::string_view base = localeName.substr(0, localeName.find_first_of(".@"));
  const size_t split = base.find_first_of("_-");
  const std::string_view language = base.substr(0, split);
  const std::string_view rest = split == std::string_view::npos ? std::string_view{} : base.substr(split + 1);
  if (language == "zh") {
    // "zh_Hant_TW" names the script first; "zh_TW" the territory only.
    for (std::string_view part = rest; !part.empty();) {
      const size_t next = part.find_first_of("_-");
      const std::string_view token = part.substr(0, next);
      // The first deciding token wins, so "zh_Hant_CN" is Traditional; other tokens are skipped,
      // and a name with no deciding token gives plain Chinese.
      if (token == "Hant" || token == "TW" || token == "HK" || token == "MO") return SystemLanguage::ChineseTraditional;
      if (token == "Hans" || token == "CN" || token == "SG") return SystemLanguage::ChineseSimplified;
      part = next == std::string_view::npos ? std::string_view{} : part.substr(next + 1);
    }
    return SystemLanguage::Chinese;
  }
  // Codes match exactly, including case. Some languages have several codes, such as "he" and "iw".
  // Keep the array size equal to the number of entries: a spare slot would hold an empty code,
  // which matches a name without a language part.
  static constexpr std::array<std::pair<std::string_view, SystemLanguage>, 42> Codes = {{
      {"af", SystemLanguage::Afrikaans}, {"ar", SystemLanguage::Arabic},    {"eu", SystemLanguage::Basque},
      {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian}, {"ca", SystemLanguage::Catalan},
      {"cs", SystemLanguage::Czech},     {"da", SystemLanguage::Danish},    {"nl", SystemLanguage::Dutch},
      {"en", SystemLanguage::English},   {"et", SystemLanguage::Estonian},  {"fo", SystemLanguage::Faroese},
      {"fi", SystemLanguage::Finnish},   {"fr", SystemLanguage::French},    {"de", SystemLanguage::German},
      {"el", SystemLanguage::Greek},     {"he", SystemLanguage::Hebrew},    {"iw", SystemLanguage::Hebrew},
      {"hu", SystemLanguage::Hungarian}, {"is", SystemLanguage::Icelandic}, {"id", SystemLanguage::Indonesian},
      {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},  {"ja", SystemLanguage::Japanese},
      {"ko", SystemLanguage::Korean},    {"lv", SystemLanguage::Latvian},   {"lt", SystemLanguage::Lithuanian},
      {"nb", SystemLanguage::Norwegian}, {"nn", SystemLanguage::Norwegian}, {"no", SystemLanguage::Norwegian},
      {"pl", SystemLanguage::Polish},    {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
      {"ru", SystemLanguage::Russian},   {"sh", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
      {"sl", SystemLanguage::Slovenian}, {"es", SystemLanguage::Spanish},   {"sv", SystemLanguage::Swedish},
      {"th", SystemLanguage::Thai},      {"tr", SystemLanguage::Turkish},   {"uk", SystemLanguage::Ukrainian},
  }};
  if (language == "vi") return SystemLanguage::Vietnamese;
  for (const auto& [code, value] : Codes) {
    if (code == language) return value;
  }
  return SystemLanguage::Unknown;
}

SystemLanguage GetSystemLanguage() {
  // Follows the POSIX precedence for message locales. An empty variable counts as unset, but the
  // first non-empty one decides even if its result is Unknown: with LC_ALL set to "C", LANG is not
  // consulted.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return SystemLanguageOfLocaleName(value);
  }
  return SystemLanguage::Unknown;
}

}  // namespace engine
