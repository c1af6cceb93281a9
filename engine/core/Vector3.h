#pragma once
// A 3D vector or point: left-handed, Y up, Z forward.
// == is approximate: two vectors are equal when the square of their distance is below Epsilon^2.

#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"
#include "engine/core/Vector2.h"

namespace engine {

struct Vector3 {
  // Below this magnitude a vector normalises to zero, and == treats vectors this close as equal.
  static constexpr float Epsilon = 0.00001f;
  // Below this product of magnitudes Angle reports 0.
  static constexpr float EpsilonNormalSqrt = 1e-15f;

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x, float y, float z = 0.0f) : x(x), y(y), z(z) {}
  // (v.x, v.y, z).
  constexpr explicit Vector3(Vector2 v, float z = 0.0f) : x(v.x), y(v.y), z(z) {}

  // (x, y), dropping z.
  constexpr Vector2 ToVector2() const { return {x, y}; }

  // (0, 0, 0).
  static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
  // (1, 1, 1).
  static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
  // (0, 1, 0).
  static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
  // (0, -1, 0).
  static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
  // (-1, 0, 0).
  static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
  // (1, 0, 0).
  static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
  // (0, 0, 1).
  static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
  // (0, 0, -1).
  static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }
  // (+inf, +inf, +inf).
  static constexpr Vector3 PositiveInfinity() { return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity}; }
  // (-inf, -inf, -inf).
  static constexpr Vector3 NegativeInfinity() {
    return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
  }

  // Component 0 (x), 1 (y) or 2 (z); throws ArgumentOutOfRangeException otherwise.
  float& operator[](int index) {
    switch (index) {
      case 0: return x;
      case 1: return y;
      case 2: return z;
      default: throw ArgumentOutOfRangeException("Invalid Vector3 index!");
    }
  }
  // Component 0 (x), 1 (y) or 2 (z); throws ArgumentOutOfRangeException otherwise.
  float operator[](int index) const { return const_cast<Vector3&>(*this)[index]; }

  // Sets all components.
  constexpr void Set(float newX, float newY, float newZ) {
    x = newX;
    y = newY;
    z = newZ;
  }
  // Length of the vector.
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  // Squared length (cheaper than Magnitude).
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  // This vector with magnitude 1, or zero when its magnitude is at most Epsilon.
  Vector3 Normalized() const { return Normalize(*this); }
  // Makes this vector Normalized().
  void Normalize() { *this = Normalize(*this); }

  // v with magnitude 1, or zero when its magnitude is at most Epsilon.
  static Vector3 Normalize(Vector3 v) {
    const float mag = v.Magnitude();
    return mag > Epsilon ? v / mag : Zero();
  }
  // Dot product.
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Cross product; in this left-handed space Cross(Right, Up) == Forward.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // Linear interpolation, t clamped to [0, 1].
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  // Linear interpolation, extrapolating outside [0, 1].
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  // Distance between two points.
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  // Unsigned angle between the vectors in degrees, in [0, 180]; 0 when either is (nearly) zero.
  static float Angle(Vector3 from, Vector3 to) {
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < EpsilonNormalSqrt) {
      return 0.0f;
    }
    const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
  }
  // Angle in degrees, signed by the rotation around axis (left-handed: SignedAngle(Forward, Right, Up) == 90).
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
  }
  // current moved towards target by at most maxDistanceDelta.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 toVector = target - current;
    const float sqDist = toVector.SqrMagnitude();
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) {
      return target;
    }
    return current + toVector / std::sqrt(sqDist) * maxDistanceDelta;
  }
  // Component-wise product.
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // Projection of vector onto onNormal; zero when onNormal is zero.
  static constexpr Vector3 Project(Vector3 vector, Vector3 onNormal) {
    const float sqrMag = Dot(onNormal, onNormal);
    if (sqrMag < Mathf::Epsilon) {
      return Zero();
    }
    return onNormal * (Dot(vector, onNormal) / sqrMag);
  }
  // vector minus its component along planeNormal; vector itself when planeNormal is zero.
  static constexpr Vector3 ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
    const float sqrMag = Dot(planeNormal, planeNormal);
    if (sqrMag < Mathf::Epsilon) {
      return vector;
    }
    return vector - planeNormal * (Dot(vector, planeNormal) / sqrMag);
  }
  // inDirection reflected off the plane with normal inNormal (unit length).
  static constexpr Vector3 Reflect(Vector3 inDirection, Vector3 inNormal) {
    return -2.0f * Dot(inNormal, inDirection) * inNormal + inDirection;
  }
  // vector shortened to maxLength when longer.
  static Vector3 ClampMagnitude(Vector3 vector, float maxLength) {
    const float sqrMag = vector.SqrMagnitude();
    if (sqrMag > maxLength * maxLength) {
      const float mag = std::sqrt(sqrMag);
      return vector / mag * maxLength;
    }
    return vector;
  }
  // Component-wise minimum.
  static constexpr Vector3 Min(Vector3 a, Vector3 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  // Component-wise maximum.
  static constexpr Vector3 Max(Vector3 a, Vector3 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }
  // Critically damped spring towards target (see Mathf::SmoothDamp); updates velocity.
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float k = omega * deltaTime;
    const float exp = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
    const Vector3 originalTo = target;
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    const Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    Vector3 output = target + (change + temp) * exp;
    // Never overshoot the target.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
      output = originalTo;
      velocity = (output - originalTo) / deltaTime;
    }
    return output;
  }

  // Component-wise arithmetic; * and / by a float scale every component.
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vector3& operator*=(float d) { x *= d; y *= d; z *= d; return *this; }
  constexpr Vector3& operator/=(float d) { x /= d; y /= d; z /= d; return *this; }

  friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vector3 operator*(Vector3 a, float d) { return {a.x * d, a.y * d, a.z * d}; }
  friend constexpr Vector3 operator*(float d, Vector3 a) { return {a.x * d, a.y * d, a.z * d}; }
  friend constexpr Vector3 operator/(Vector3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
  // Approximate: true when the squared distance is below Epsilon^2.
  friend constexpr bool operator==(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz < Epsilon * Epsilon;
  }
  friend constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }
};

}  // namespace engine
