#pragma once
// A 2D axis-aligned rectangle by position (its minimum corner) and size.
// Contains includes the minimum edges and excludes the maximum ones. == is exact.

#include "engine/core/Mathf.h"
#include "engine/core/Vector2.h"

namespace engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
  constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

  // (0, 0, 0, 0).
  static constexpr Rect Zero() { return {}; }
  // The rectangle from (xmin, ymin) to (xmax, ymax).
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  // The minimum x (same as x).
  constexpr float XMin() const { return x; }
  // The maximum x: x + width.
  constexpr float XMax() const { return x + width; }
  // The minimum y (same as y).
  constexpr float YMin() const { return y; }
  // The maximum y: y + height.
  constexpr float YMax() const { return y + height; }
  // Moves the minimum x edge, keeping XMax.
  constexpr void SetXMin(float value) { const float oldXMax = XMax(); x = value; width = oldXMax - x; }
  // Moves the maximum x edge, keeping XMin.
  constexpr void SetXMax(float value) { width = value - x; }
  // Moves the minimum y edge, keeping YMax.
  constexpr void SetYMin(float value) { const float oldYMax = YMax(); y = value; height = oldYMax - y; }
  // Moves the maximum y edge, keeping YMin.
  constexpr void SetYMax(float value) { height = value - y; }

  // (x, y).
  constexpr Vector2 Position() const { return {x, y}; }
  // Moves the rectangle so that its minimum corner is position.
  constexpr void SetPosition(Vector2 position) { x = position.x; y = position.y; }
  // (width, height).
  constexpr Vector2 Size() const { return {width, height}; }
  // Resizes, keeping the minimum corner.
  constexpr void SetSize(Vector2 size) { width = size.x; height = size.y; }
  // The centre point.
  constexpr Vector2 Center() const { return {x + width / 2.0f, y + height / 2.0f}; }
  // Moves the rectangle so that its centre is center, keeping the size.
  constexpr void SetCenter(Vector2 center) { x = center.x - width / 2.0f; y = center.y - height / 2.0f; }
  // (XMin, YMin).
  constexpr Vector2 Min() const { return {XMin(), YMin()}; }
  // (XMax, YMax).
  constexpr Vector2 Max() const { return {XMax(), YMax()}; }

  // True when point is inside: minimum edges included, maximum edges excluded.
  constexpr bool Contains(Vector2 point) const {
    return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
  }
  // True when the interiors of the rectangles overlap.
  constexpr bool Overlaps(Rect other) const {
    return other.XMax() > XMin() && other.XMin() < XMax() && other.YMax() > YMin() && other.YMin() < YMax();
  }
  // Overlaps, treating rectangles with negative width or height as their flipped equivalents when allowInverse.
  constexpr bool Overlaps(Rect other, bool allowInverse) const {
    Rect self = *this;
    if (allowInverse) {
      self = self.OrderMinMax();
      other = other.OrderMinMax();
    }
    return self.Overlaps(other);
  }

  // The point at normalizedCoords (0..1 on each axis) within rect.
  static constexpr Vector2 NormalizedToPoint(Rect rect, Vector2 normalizedCoords) {
    return {Mathf::Lerp(rect.x, rect.XMax(), normalizedCoords.x), Mathf::Lerp(rect.y, rect.YMax(), normalizedCoords.y)};
  }
  // Where point lies within rect, 0..1 on each axis (clamped).
  static Vector2 PointToNormalized(Rect rect, Vector2 point) {
    return {Mathf::InverseLerp(rect.x, rect.XMax(), point.x), Mathf::InverseLerp(rect.y, rect.YMax(), point.y)};
  }

  friend constexpr bool operator==(Rect a, Rect b) = default;

 private:
  constexpr Rect OrderMinMax() const {
    Rect r = *this;
    if (r.width < 0.0f) {
      r.x += r.width;
      r.width = -r.width;
    }
    if (r.height < 0.0f) {
      r.y += r.height;
      r.height = -r.height;
    }
    return r;
  }
};

}  // namespace engine
