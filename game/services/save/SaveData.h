#pragma once
// SaveData: the saved progress. For now it holds the lineup: per kind, the index of the object
// master row that kind shows.

#include <cstdint>
#include <vector>

#include "engine/core/Reflector.h"

namespace game {

struct SaveData {
  // The marker of a lineup position without an entry.
  static constexpr int32_t NoEntry = 2147483647;
  // The eleven kinds start with the first eleven object rows.
  static std::vector<int32_t> DefaultLineup() { return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}; }

  std::vector<int32_t> Lineup = DefaultLineup();

  void Reflect(engine::Reflector& r) { r.Field("Lineup", Lineup); }
};

}  // namespace game
