#pragma once
// StatsEntry: a number with its text key, built by the in-play states for their views.

#include <cstdint>
#include <string>
#include <utility>

namespace game {

struct StatsEntry {
  int32_t Value = 0;
  std::string TextKey;

  StatsEntry() = default;
  StatsEntry(int32_t value, std::string textKey) : Value(value), TextKey(std::move(textKey)) {}
};

}  // namespace game
