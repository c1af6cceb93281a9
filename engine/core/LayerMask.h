#pragma once
// Layers 0..31 with names, and masks of layers.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
  uint32_t value = 0;

  static constexpr int Default = 0;
  static constexpr int TransparentFX = 1;
  static constexpr int IgnoreRaycast = 2;
  static constexpr int Water = 4;
  static constexpr int UI = 5;
  static constexpr uint32_t Everything = 0xFFFFFFFFu;

  // The layer's bit (only the low five bits of the layer count).
  static constexpr uint32_t Bit(int layer) noexcept { return 1u << (static_cast<uint32_t>(layer) & 31u); }
  // Layer index by name, -1 when unnamed.
  static int NameToLayer(std::string_view name);
  // The layer's name, empty when unnamed or out of range.
  static std::string LayerToName(int layer);
  // Names a layer (0..31; throws ArgumentOutOfRangeException otherwise). Layers 0, 1, 2, 4, 5 come named.
  static void SetLayerName(int layer, std::string name);
  // Mask of the named layers; unknown names are skipped.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
