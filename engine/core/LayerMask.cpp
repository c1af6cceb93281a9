/*
 * Keeps one process-wide table of 32 layer names, built on first use, which the lookups scan or
 * index and SetLayerName changes for later calls.
 */
#include "engine/core/LayerMask.h"

#include <array>

#include "engine/core/Exceptions.h"

namespace engine {
namespace {
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  const auto& names = Names();
  for (int i = 0; i < 32; ++i) {
    // Unnamed slots are skipped, so an empty name gives -1 instead of slot 3; of two layers
    // sharing a name, the lower index wins.
    if (!names[static_cast<size_t>(i)].empty() && names[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer > 31) return {};
  return Names()[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer > 31) throw ArgumentOutOfRangeException("A layer must be between 0 and 31");
  Names()[static_cast<size_t>(layer)] = std::move(name);
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (auto n : names) {
    const int layer = NameToLayer(n);
    // With the initial names, "Water" and "UI" give 0x10 | 0x20 = 0x30.
    if (layer >= 0) mask |= Bit(layer);
  }
  return mask;
}

}  // namespace engine
