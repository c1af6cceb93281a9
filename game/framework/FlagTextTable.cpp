/*
 * Looks up display texts in a function-local static map, returning references that stay valid
 * after the call.
 */
#include "game/framework/FlagTextTable.h"

namespace game {

const std::map<int32_t, std::string>& FlagTextTable::Texts() {
  static const std::map<int32_t, std::string> texts = {
      {0, ""},         {1, "Food"},      {2, "Animals"},   {4, "Toys"},     {8, "Plants"},
      {16, "Tools"},   {32, "Sports"},   {64, "Music"},    {128, "Vehicles"}, {256, "Space"},
      {512, "Sea"},    {1024, "Special"}, {10, "Nature"},
  };
  return texts;
}

const std::string& FlagTextTable::TextOf(int32_t key) {
  static const std::string empty;
  const auto& texts = Texts();
  // Matches the whole value, not single bits: 10 finds "Nature", but 3 (1 | 2) finds nothing.
  auto it = texts.find(key);
  return it == texts.end() ? empty : it->second;
}

}  // namespace game
