#pragma once
// An axis-aligned box by centre and extents (half the size); constructed
// from centre and full size. Contains and Intersects include the faces.

#include "engine/core/Vector3.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  // The box centred at center with the given full size.
  constexpr Bounds(Vector3 center, Vector3 size) : center(center), extents(size * 0.5f) {}

  // The minimum corner: center - extents.
  constexpr Vector3 Min() const { return center - extents; }
  // The maximum corner: center + extents.
  constexpr Vector3 Max() const { return center + extents; }
  // The full size: extents * 2.
  constexpr Vector3 Size() const { return extents * 2.0f; }
  // Resizes around the centre.
  constexpr void SetSize(Vector3 size) { extents = size * 0.5f; }
  // Moves the minimum corner, keeping the maximum.
  constexpr void SetMin(Vector3 min) { SetMinMax(min, Max()); }
  // Moves the maximum corner, keeping the minimum.
  constexpr void SetMax(Vector3 max) { SetMinMax(Min(), max); }
  // Makes the box span min to max.
  constexpr void SetMinMax(Vector3 min, Vector3 max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
  }

  // Grows the box to include point.
  constexpr void Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point)); }
  // Grows the box to include bounds.
  constexpr void Encapsulate(const Bounds& bounds) {
    Encapsulate(bounds.center - bounds.extents);
    Encapsulate(bounds.center + bounds.extents);
  }
  // Grows the size by amount on every axis (the extents by half of it).
  constexpr void Expand(float amount) {
    amount *= 0.5f;
    extents += Vector3(amount, amount, amount);
  }
  // Grows the size by amount per axis (the extents by half of it).
  constexpr void Expand(Vector3 amount) { extents += amount * 0.5f; }

  // True when point is inside or on the faces.
  constexpr bool Contains(Vector3 point) const {
    const Vector3 min = Min();
    const Vector3 max = Max();
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y && point.z >= min.z &&
           point.z <= max.z;
  }
  // True when the boxes overlap or touch.
  constexpr bool Intersects(const Bounds& bounds) const {
    const Vector3 min = Min();
    const Vector3 max = Max();
    const Vector3 otherMin = bounds.Min();
    const Vector3 otherMax = bounds.Max();
    return min.x <= otherMax.x && max.x >= otherMin.x && min.y <= otherMax.y && max.y >= otherMin.y &&
           min.z <= otherMax.z && max.z >= otherMin.z;
  }
  // The point of the box nearest to point (point itself when inside).
  constexpr Vector3 ClosestPoint(Vector3 point) const { return Vector3::Min(Vector3::Max(point, Min()), Max()); }
  // Squared distance from point to the box (0 when inside).
  constexpr float SqrDistance(Vector3 point) const { return (ClosestPoint(point) - point).SqrMagnitude(); }

  // Approximate, as Vector3's == on centre and extents.
  friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
  }
  friend constexpr bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }
};

}  // namespace engine
