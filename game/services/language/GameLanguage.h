#pragma once
// GameLanguage: the eleven languages the game offers, named as the store names them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class GameLanguage : int32_t {
  japanese = 0,
  english = 1,
  tchinese = 2,
  schinese = 3,
  koreana = 4,
  portuguese = 5,
  russian = 6,
  german = 7,
  french = 8,
  spanish = 9,
  italian = 10,
};

// The enumerator name of a value ("english"); a value outside the enumeration gives its number as
// text.
std::string GameLanguageName(int32_t value);
// The language named exactly (ordinal, case-sensitive) by name, or none.
std::optional<GameLanguage> ParseGameLanguage(std::string_view name);

}  // namespace game
