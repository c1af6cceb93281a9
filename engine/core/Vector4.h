#pragma once
// A 4D vector (homogeneous points, shader parameters, matrix rows and columns).
// == is approximate: two vectors are equal when the square of their distance is below Epsilon^2.
// It has Zero() and One() but no direction constants.

#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

struct Vector4 {
  // Below this magnitude a vector normalises to zero, and == treats vectors this close as equal.
  static constexpr float Epsilon = 0.00001f;

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x, float y, float z, float w = 0.0f) : x(x), y(y), z(z), w(w) {}
  // (v.x, v.y, v.z, w).
  constexpr explicit Vector4(Vector3 v, float w = 0.0f) : x(v.x), y(v.y), z(v.z), w(w) {}
  // (v.x, v.y, z, w).
  constexpr explicit Vector4(Vector2 v, float z = 0.0f, float w = 0.0f) : x(v.x), y(v.y), z(z), w(w) {}

  // (x, y, z), dropping w.
  constexpr Vector3 ToVector3() const { return {x, y, z}; }
  // (x, y), dropping z and w.
  constexpr Vector2 ToVector2() const { return {x, y}; }

  // (0, 0, 0, 0).
  static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  // (1, 1, 1, 1).
  static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  // (+inf, +inf, +inf, +inf).
  static constexpr Vector4 PositiveInfinity() {
    return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
  }
  // (-inf, -inf, -inf, -inf).
  static constexpr Vector4 NegativeInfinity() {
    return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
  }

  // Component 0 (x) to 3 (w); throws ArgumentOutOfRangeException otherwise.
  float& operator[](int index) {
    switch (index) {
      case 0: return x;
      case 1: return y;
      case 2: return z;
      case 3: return w;
      default: throw ArgumentOutOfRangeException("Invalid Vector4 index!");
    }
  }
  // Component 0 (x) to 3 (w); throws ArgumentOutOfRangeException otherwise.
  float operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }

  // Sets all components.
  constexpr void Set(float newX, float newY, float newZ, float newW) {
    x = newX;
    y = newY;
    z = newZ;
    w = newW;
  }
  // Length of the vector.
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  // Squared length (cheaper than Magnitude).
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  // This vector with magnitude 1, or zero when its magnitude is at most Epsilon.
  Vector4 Normalized() const { return Normalize(*this); }
  // Makes this vector Normalized().
  void Normalize() { *this = Normalize(*this); }

  // v with magnitude 1, or zero when its magnitude is at most Epsilon.
  static Vector4 Normalize(Vector4 v) {
    const float mag = v.Magnitude();
    return mag > Epsilon ? v / mag : Zero();
  }
  // Dot product.
  static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Linear interpolation, t clamped to [0, 1].
  static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  // Linear interpolation, extrapolating outside [0, 1].
  static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  }
  // Distance between two points.
  static float Distance(Vector4 a, Vector4 b) { return (a - b).Magnitude(); }
  // current moved towards target by at most maxDistanceDelta.
  static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
    const Vector4 toVector = target - current;
    const float sqDist = toVector.SqrMagnitude();
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
      return target;
    }
    return current + toVector / std::sqrt(sqDist) * maxDistanceDelta;
  }
  // Component-wise product.
  static constexpr Vector4 Scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
  // Projection of a onto b; zero when b is zero.
  static constexpr Vector4 Project(Vector4 a, Vector4 b) {
    const float sqrMag = Dot(b, b);
    if (sqrMag < Mathf::Epsilon) {
      return Zero();
    }
    return b * (Dot(a, b) / sqrMag);
  }
  // Component-wise minimum.
  static constexpr Vector4 Min(Vector4 a, Vector4 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
  }
  // Component-wise maximum.
  static constexpr Vector4 Max(Vector4 a, Vector4 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
  }

  // Component-wise arithmetic; * and / by a float scale every component.
  constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
  constexpr Vector4& operator+=(Vector4 o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
  constexpr Vector4& operator-=(Vector4 o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
  constexpr Vector4& operator*=(float d) { x *= d; y *= d; z *= d; w *= d; return *this; }
  constexpr Vector4& operator/=(float d) { x /= d; y /= d; z /= d; w /= d; return *this; }

  friend constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
  friend constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
  friend constexpr Vector4 operator*(Vector4 a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
  friend constexpr Vector4 operator*(float d, Vector4 a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
  friend constexpr Vector4 operator/(Vector4 a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
  // Approximate: true when the squared distance is below Epsilon^2.
  friend constexpr bool operator==(Vector4 a, Vector4 b) { return (a - b).SqrMagnitude() < Epsilon * Epsilon; }
  friend constexpr bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }
};

}  // namespace engine
