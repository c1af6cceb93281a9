/*
 * Converts between language numbers and names through one table indexed by enumerator value, so
 * the table's order must match the enumeration.
 */
#include "game/services/language/GameLanguage.h"

#include <array>

namespace game {
namespace {
constexpr std::array<std::string_view, 11> Names = {"japanese", "english",    "tchinese", "schinese",
                                                    "koreana",  "portuguese", "russian",  "german",
                                                    "french",   "spanish",    "italian"};
}

std::string GameLanguageName(int32_t value) {
  // The range test keeps the index inside the table: 1 gives "english", while 11 gives "11", a
  // text that ParseGameLanguage refuses.
  if (value >= 0 && value < static_cast<int32_t>(Names.size())) return std::string(Names[static_cast<size_t>(value)]);
  return std::to_string(value);
}

std::optional<GameLanguage> ParseGameLanguage(std::string_view name) {
  for (size_t i = 0; i < Names.size(); ++i) {
    if (Names[i] == name) return static_cast<GameLanguage>(i);
  }
  return std::nullopt;
}

}  // namespace game
