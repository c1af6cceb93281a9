#pragma once
// FlagTextKey: the object groups (single bits); FlagTextTable: their display texts.

#include <cstdint>
#include <map>
#include <string>

namespace game {

enum class FlagTextKey : int32_t {
  None = 0,
  Food = 1,
  Animal = 2,
  Toy = 4,
  Plant = 8,
  Tool = 16,
  Sport = 32,
  Music = 64,
  Vehicle = 128,
  Space = 256,
  Sea = 512,
  Special = 1024,
};

struct FlagTextTable {
  // 0, the eleven single bits and Animal|Plant (10), built once on first use.
  static const std::map<int32_t, std::string>& Texts();
  // The text of a key, empty when the table has none.
  static const std::string& TextOf(int32_t key);
};

}  // namespace game
