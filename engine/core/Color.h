#pragma once
// An RGBA colour with float components (normally 0..1).
// == is approximate, as Vector4's. Color32 (bytes) converts to and from it in Color32.h.

#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"
#include "engine/core/Vector4.h"

namespace engine {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  // Transparent black (0, 0, 0, 0).
  constexpr Color() = default;
  // The given components; a is usually 1 (opaque).
  constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}
  // (v.x, v.y, v.z, v.w).
  constexpr explicit Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

  // (r, g, b, a) as a vector.
  constexpr Vector4 ToVector4() const { return {r, g, b, a}; }

  // (1, 0, 0, 1).
  static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  // (0, 1, 0, 1).
  static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  // (0, 0, 1, 1).
  static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
  // (1, 1, 1, 1).
  static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  // (0, 0, 0, 1).
  static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  // Yellow: (1, 235/255, 4/255, 1), about (1, 0.92, 0.016, 1).
  static constexpr Color Yellow() { return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}; }
  // (0, 1, 1, 1).
  static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
  // (1, 0, 1, 1).
  static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
  // (0.5, 0.5, 0.5, 1).
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
  // Same as Gray().
  static constexpr Color Grey() { return Gray(); }
  // Transparent black (0, 0, 0, 0).
  static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  // Component 0 (r) to 3 (a); throws ArgumentOutOfRangeException otherwise.
  float& operator[](int index) {
    switch (index) {
      case 0: return r;
      case 1: return g;
      case 2: return b;
      case 3: return a;
      default: throw ArgumentOutOfRangeException("Invalid Color index!");
    }
  }
  // Component 0 (r) to 3 (a); throws ArgumentOutOfRangeException otherwise.
  float operator[](int index) const { return const_cast<Color&>(*this)[index]; }

  // Perceived brightness: 0.299 r + 0.587 g + 0.114 b.
  constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  // The largest of r, g and b.
  constexpr float MaxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
  // This colour with alpha replaced.
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  // Linear interpolation of all four components, t clamped to [0, 1].
  static constexpr Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
  // Linear interpolation of all four components, extrapolating outside [0, 1].
  static constexpr Color LerpUnclamped(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }

  // Hue (0..1, red 0), saturation and value of rgb's colour components.
  static void RGBToHSV(Color rgb, float& h, float& s, float& v) {
    if (rgb.b > rgb.g && rgb.b > rgb.r) {
      RGBToHSVHelper(4.0f, rgb.b, rgb.r, rgb.g, h, s, v);
    } else if (rgb.g > rgb.r) {
      RGBToHSVHelper(2.0f, rgb.g, rgb.b, rgb.r, h, s, v);
    } else {
      RGBToHSVHelper(0.0f, rgb.r, rgb.g, rgb.b, h, s, v);
    }
  }
  // The opaque colour of hue h (0..1), saturation s and value v; hdr false clamps components to [0, 1].
  static Color HSVToRGB(float h, float s, float v, bool hdr = true) {
    Color result = White();
    if (s == 0.0f) {
      result.r = result.g = result.b = v;
    } else if (v == 0.0f) {
      result.r = result.g = result.b = 0.0f;
    } else {
      const float hToFloor = h * 6.0f;
      const int sector = static_cast<int>(std::floor(hToFloor));
      const float t = hToFloor - static_cast<float>(sector);
      const float var1 = v * (1.0f - s);
      const float var2 = v * (1.0f - s * t);
      const float var3 = v * (1.0f - s * (1.0f - t));
      result.r = result.g = result.b = 0.0f;
      switch (sector) {
        case 0: case 6: result.r = v; result.g = var3; result.b = var1; break;
        case 1: result.r = var2; result.g = v; result.b = var1; break;
        case 2: result.r = var1; result.g = v; result.b = var3; break;
        case 3: result.r = var1; result.g = var2; result.b = v; break;
        case 4: result.r = var3; result.g = var1; result.b = v; break;
        case 5: case -1: result.r = v; result.g = var1; result.b = var2; break;
        default: break;
      }
      if (!hdr) {
        result.r = Mathf::Clamp01(result.r);
        result.g = Mathf::Clamp01(result.g);
        result.b = Mathf::Clamp01(result.b);
      }
    }
    return result;
  }

  // Component-wise arithmetic on all four components.
  constexpr Color& operator+=(Color o) { r += o.r; g += o.g; b += o.b; a += o.a; return *this; }
  constexpr Color& operator-=(Color o) { r -= o.r; g -= o.g; b -= o.b; a -= o.a; return *this; }
  constexpr Color& operator*=(float d) { r *= d; g *= d; b *= d; a *= d; return *this; }

  friend constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
  friend constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
  // Component-wise product (tinting).
  friend constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
  friend constexpr Color operator*(Color x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
  friend constexpr Color operator*(float d, Color x) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
  friend constexpr Color operator/(Color x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }
  // Approximate, as Vector4's ==.
  friend constexpr bool operator==(Color x, Color y) { return x.ToVector4() == y.ToVector4(); }
  friend constexpr bool operator!=(Color x, Color y) { return !(x == y); }

 private:
  static void RGBToHSVHelper(float offset, float dominant, float one, float two, float& h, float& s, float& v) {
    v = dominant;
    if (v == 0.0f) {
      s = 0.0f;
      h = 0.0f;
      return;
    }
    const float smallest = one > two ? two : one;
    const float diff = v - smallest;
    if (diff != 0.0f) {
      s = diff / v;
      h = offset + (one - two) / diff;
    } else {
      s = 0.0f;
      h = offset + (one - two);
    }
    h /= 6.0f;
    if (h < 0.0f) {
      h += 1.0f;
    }
  }
};

}  // namespace engine
