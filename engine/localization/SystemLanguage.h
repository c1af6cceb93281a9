#pragma once
// SystemLanguage: the operating system's language, read from the environment the way the C library
// does (the first non-empty of LC_ALL, LC_MESSAGES, LANG), "language[_TERRITORY][.codeset][@modifier]".
// Chinese names its script through the territory or script: zh_TW, zh_HK, zh_MO and zh_Hant give
// ChineseTraditional, zh_CN, zh_SG and zh_Hans ChineseSimplified, plain zh gives Chinese (neither).
// "C", "POSIX", an unset environment and an unlisted language give Unknown.

#include <cstdint>
#include <string_view>

namespace engine {

enum class SystemLanguage : int32_t {
  Afrikaans = 0, Arabic = 1, Basque = 2, Belarusian = 3, Bulgarian = 4, Catalan = 5, Chinese = 6,
  Czech = 7, Danish = 8, Dutch = 9, English = 10, Estonian = 11, Faroese = 12, Finnish = 13,
  French = 14, German = 15, Greek = 16, Hebrew = 17, Hungarian = 18, Icelandic = 19,
  Indonesian = 20, Italian = 21, Japanese = 22, Korean = 23, Latvian = 24, Lithuanian = 25,
  Norwegian = 26, Polish = 27, Portuguese = 28, Romanian = 29, Russian = 30, SerboCroatian = 31,
  Slovak = 32, Slovenian = 33, Spanish = 34, Swedish = 35, Thai = 36, Turkish = 37, Ukrainian = 38,
  Vietnamese = 39, ChineseSimplified = 40, ChineseTraditional = 41, Unknown = 42,
};

// The language of a locale name such as "fr_FR.UTF-8", "zh_TW" or "zh-Hant".
SystemLanguage SystemLanguageOfLocaleName(std::string_view localeName);
// The operating system's language now (read on every call).
SystemLanguage GetSystemLanguage();

}  // namespace engine
