#include "engine/core/StaticState.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
std::vector<StaticResetFn>& Resets() {
  static std::vector<StaticResetFn> resets;
  return resets;
}
}  // namespace

void RegisterStaticReset(StaticResetFn fn) {
  auto& resets = Resets();
  if (std::find(resets.begin(), resets.end(), fn) == resets.end()) resets.push_back(fn);
}

void ResetStaticState() {
  // Index loop: a reset may register further resets.
  auto& resets = Resets();
  for (size_t i = 0; i < resets.size(); ++i) resets[i]();
}

}  // namespace engine
