#pragma once
// UI art: the panels, buttons, frames, cursor and icons of the user interface, drawn at build time
// from a description file. Stretchable pieces carry a nine-slice border (written beside the PNG as
// <key>.sprite.json, which the sprite loader reads).

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct UiArtDescription {
  std::string key;
  std::string shape;  // "rounded" (a rounded rectangle with an outline), "cursor", "check", "arrow",
                      // "picture" (a scene, sky fill to outlineColour), "emblem" (a logo)
  int width = 32, height = 32;
  float radius = 0;
  float outline = 0;
  int slice = 0;  // nine-slice border in pixels on every side (0: none)
  uint32_t fill = 0xFFFFFFFF;      // RGBA
  uint32_t outlineColour = 0;      // RGBA
};

class UiArt {
 public:
  // "#RRGGBB" or "#RRGGBBAA"; throws std::invalid_argument otherwise.
  static uint32_t ParseColour(const std::string& text);
  // RGBA pixels, rows from the top (PNG order), anti-aliased edges.
  static std::vector<uint8_t> Draw(const UiArtDescription& d);
};

}  // namespace tools
