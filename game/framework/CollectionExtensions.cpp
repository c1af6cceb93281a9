#include "game/framework/CollectionExtensions.h"

namespace game {

int CollectionExtensions::PickWeightedIndex(const std::vector<int32_t>& weights) {
  const int n = static_cast<int>(weights.size());
  if (n <= 1) return n - 1;
  // Wrapping sums: unchecked 32-bit arithmetic, so a total past the int range wraps.
  uint32_t wrapped = 0;
  for (int32_t w : weights) wrapped += static_cast<uint32_t>(w);
  const int32_t total = static_cast<int32_t>(wrapped);
  const int32_t r = engine::Random::Range(0, total);
  uint32_t sum = 0;
  for (int i = 0; i < n; ++i) {
    sum += static_cast<uint32_t>(weights[static_cast<size_t>(i)]);
    if (r < static_cast<int32_t>(sum)) return i;
  }
  return n - 1;
}

}  // namespace game
