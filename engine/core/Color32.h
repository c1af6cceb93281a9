#pragma once
// An RGBA colour with byte components. From Color: each component
// clamped to [0, 1], times 255, rounded halves to even; to Color: each component / 255.

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Mathf.h"

namespace engine {

struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  // Transparent black (0, 0, 0, 0).
  constexpr Color32() = default;
  // The given components.
  constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) : r(r), g(g), b(b), a(a) {}
  // c quantised: Round(Clamp01(component) * 255).
  explicit Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

  // The float colour: each component / 255.
  constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  // Same as ToColor().
  constexpr explicit operator Color() const { return ToColor(); }

  // Linear interpolation of the bytes (truncating), t clamped to [0, 1].
  static constexpr Color32 Lerp(Color32 x, Color32 y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
  // Linear interpolation of the bytes (truncating); outside [0, 1] it extrapolates, wrapping around.
  static constexpr Color32 LerpUnclamped(Color32 x, Color32 y, float t) {
    return {LerpByte(x.r, y.r, t), LerpByte(x.g, y.g, t), LerpByte(x.b, y.b, t), LerpByte(x.a, y.a, t)};
  }

  // Exact comparison of the bytes.
  friend constexpr bool operator==(Color32 x, Color32 y) = default;

 private:
  static std::uint8_t ToByte(float component) {
    return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(component) * 255.0f));
  }
  static constexpr std::uint8_t LerpByte(std::uint8_t from, std::uint8_t to, float t) {
    return static_cast<std::uint8_t>(static_cast<int>(static_cast<float>(from) + (to - from) * t));
  }
};

}  // namespace engine
