#pragma once
// A 2D vector or point. == is approximate: two vectors are equal when
// the square of their distance is below Epsilon^2. Conversions to and from Vector3 live in Vector3.h.

#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"

namespace engine {

struct Vector2 {
  // Below this magnitude a vector normalises to zero, and == treats vectors this close as equal.
  static constexpr float Epsilon = 0.00001f;
  // Below this product of magnitudes Angle reports 0.
  static constexpr float EpsilonNormalSqrt = 1e-15f;

  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x, float y) : x(x), y(y) {}

  // (0, 0).
  static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
  // (1, 1).
  static constexpr Vector2 One() { return {1.0f, 1.0f}; }
  // (0, 1).
  static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
  // (0, -1).
  static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
  // (-1, 0).
  static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
  // (1, 0).
  static constexpr Vector2 Right() { return {1.0f, 0.0f}; }
  // (+inf, +inf).
  static constexpr Vector2 PositiveInfinity() { return {Mathf::Infinity, Mathf::Infinity}; }
  // (-inf, -inf).
  static constexpr Vector2 NegativeInfinity() { return {Mathf::NegativeInfinity, Mathf::NegativeInfinity}; }

  // Component 0 (x) or 1 (y); throws ArgumentOutOfRangeException otherwise.
  float& operator[](int index) {
    switch (index) {
      case 0: return x;
      case 1: return y;
      default: throw ArgumentOutOfRangeException("Invalid Vector2 index!");
    }
  }
  // Component 0 (x) or 1 (y); throws ArgumentOutOfRangeException otherwise.
  float operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

  // Sets both components.
  constexpr void Set(float newX, float newY) {
    x = newX;
    y = newY;
  }
  // Length of the vector.
  float Magnitude() const { return std::sqrt(x * x + y * y); }
  // Squared length (cheaper than Magnitude).
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  // This vector with magnitude 1, or zero when its magnitude is at most Epsilon.
  Vector2 Normalized() const { return Normalize(*this); }
  // Makes this vector Normalized().
  void Normalize() { *this = Normalize(*this); }

  // v with magnitude 1, or zero when its magnitude is at most Epsilon.
  static Vector2 Normalize(Vector2 v) {
    const float mag = v.Magnitude();
    return mag > Epsilon ? Vector2(v.x / mag, v.y / mag) : Zero();
  }
  // Dot product.
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  // Linear interpolation, t clamped to [0, 1].
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  // Linear interpolation, extrapolating outside [0, 1].
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  // Distance between two points.
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  // Unsigned angle between the vectors in degrees, in [0, 180]; 0 when either is (nearly) zero.
  static float Angle(Vector2 from, Vector2 to) {
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < EpsilonNormalSqrt) {
      return 0.0f;
    }
    const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
  }
  // Angle in degrees, positive when 'to' is counter-clockwise from 'from'.
  static float SignedAngle(Vector2 from, Vector2 to) {
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
  }
  // current moved towards target by at most maxDistanceDelta.
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 toVector = target - current;
    const float sqDist = toVector.SqrMagnitude();
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
      return target;
    }
    return current + toVector / std::sqrt(sqDist) * maxDistanceDelta;
  }
  // Component-wise product.
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  // Projection of vector onto onNormal; zero when onNormal is zero.
  static constexpr Vector2 Project(Vector2 vector, Vector2 onNormal) {
    const float sqrMag = Dot(onNormal, onNormal);
    if (sqrMag < Mathf::Epsilon) {
      return Zero();
    }
    return onNormal * (Dot(vector, onNormal) / sqrMag);
  }
  // inDirection reflected off the line with normal inNormal (unit length).
  static constexpr Vector2 Reflect(Vector2 inDirection, Vector2 inNormal) {
    const float factor = -2.0f * Dot(inNormal, inDirection);
    return {factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y};
  }
  // The vector rotated 90 degrees counter-clockwise: (-y, x).
  static constexpr Vector2 Perpendicular(Vector2 inDirection) { return {-inDirection.y, inDirection.x}; }
  // vector shortened to maxLength when longer.
  static Vector2 ClampMagnitude(Vector2 vector, float maxLength) {
    const float sqrMag = vector.SqrMagnitude();
    if (sqrMag > maxLength * maxLength) {
      const float mag = std::sqrt(sqrMag);
      return {vector.x / mag * maxLength, vector.y / mag * maxLength};
    }
    return vector;
  }
  // Component-wise minimum.
  static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
  // Component-wise maximum.
  static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
  // Critically damped spring towards target (see Mathf::SmoothDamp); updates velocity.
  static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float k = omega * deltaTime;
    const float exp = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
    const Vector2 originalTo = target;
    const Vector2 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    const Vector2 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    Vector2 output = target + (change + temp) * exp;
    // Never overshoot the target.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
      output = originalTo;
      velocity = (output - originalTo) / deltaTime;
    }
    return output;
  }

  // Component-wise arithmetic; * and / by a float scale every component.
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vector2& operator*=(float d) { x *= d; y *= d; return *this; }
  constexpr Vector2& operator/=(float d) { x /= d; y /= d; return *this; }

  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  // Component-wise product.
  friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  // Component-wise quotient.
  friend constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
  friend constexpr Vector2 operator*(Vector2 a, float d) { return {a.x * d, a.y * d}; }
  friend constexpr Vector2 operator*(float d, Vector2 a) { return {a.x * d, a.y * d}; }
  friend constexpr Vector2 operator/(Vector2 a, float d) { return {a.x / d, a.y / d}; }
  // Approximate: true when the squared distance is below Epsilon^2.
  friend constexpr bool operator==(Vector2 a, Vector2 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy < Epsilon * Epsilon;
  }
  friend constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }
};

}  // namespace engine
