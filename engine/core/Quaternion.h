#pragma once
// A rotation: left-handed, angles in degrees at the API, and Euler
// angles applied Z first, then X, then Y (Euler(x, y, z) == Euler(0, y, 0) * Euler(x, 0, 0) * Euler(0, 0, z)).
// == is approximate (Dot > 1 - 1e-6), and it does not treat q and -q as equal:
// compare rotations with Angle() when the sign may differ.

#include "engine/core/Vector3.h"

namespace engine {

struct Quaternion {
  // Dot products above 1 - Epsilon count as the same rotation.
  static constexpr float Epsilon = 0.000001f;

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  // The identity rotation.
  constexpr Quaternion() = default;
  // The raw components; the caller keeps them normalised.
  constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

  // No rotation: (0, 0, 0, 1).
  static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  // Rotation by z degrees around Z, then x around X, then y around Y.
  static Quaternion Euler(float x, float y, float z);
  // Euler(euler.x, euler.y, euler.z).
  static Quaternion Euler(Vector3 euler);
  // Rotation by angle degrees around axis (need not be unit length); identity for a zero axis.
  static Quaternion AngleAxis(float angle, Vector3 axis);
  // Rotation whose forward (Z) is forward and whose up (Y) is as close to upwards as possible; identity for a
  // zero forward, and the shortest rotation from Z to forward when forward is parallel to upwards.
  static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::Up());
  // Shortest rotation taking direction from to direction to; identity when either is zero.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  // Spherical interpolation along the shorter arc, t clamped to [0, 1].
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  // Spherical interpolation along the shorter arc, extrapolating outside [0, 1].
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Normalised linear interpolation along the shorter arc, t clamped to [0, 1] (cheaper than Slerp).
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  // Normalised linear interpolation along the shorter arc, extrapolating outside [0, 1].
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  // The opposite rotation (the conjugate; rotation is assumed normalised).
  static constexpr Quaternion Inverse(Quaternion rotation) {
    return {-rotation.x, -rotation.y, -rotation.z, rotation.w};
  }
  // Angle in degrees between two rotations, in [0, 180].
  static float Angle(Quaternion a, Quaternion b);
  // Four-component dot product.
  static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // from rotated towards to by at most maxDegreesDelta (negative moves away until opposite).
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
  // q scaled to unit length; identity when q is (nearly) zero.
  static Quaternion Normalize(Quaternion q);

  // Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles()) is this rotation.
  // At the gimbal lock (x = 90 or 270) z is 0 and y carries the whole turn around the vertical.
  Vector3 EulerAngles() const;
  // Makes this Euler(euler).
  void SetEulerAngles(Vector3 euler) { *this = Euler(euler); }
  // The angle (degrees, in [0, 360]) and unit axis of this rotation; axis is Right when the angle is 0.
  void ToAngleAxis(float& angle, Vector3& axis) const;
  // This rotation scaled to unit length.
  Quaternion Normalized() const { return Normalize(*this); }
  // Scales this rotation to unit length.
  void Normalize() { *this = Normalize(*this); }

  // Component 0 (x) to 3 (w); throws ArgumentOutOfRangeException otherwise.
  float& operator[](int index);
  // Component 0 (x) to 3 (w); throws ArgumentOutOfRangeException otherwise.
  float operator[](int index) const { return const_cast<Quaternion&>(*this)[index]; }

  // Rotation rhs followed by rotation lhs.
  friend constexpr Quaternion operator*(Quaternion lhs, Quaternion rhs) {
    return {lhs.w * rhs.x + lhs.x * rhs.w + lhs.y * rhs.z - lhs.z * rhs.y,
            lhs.w * rhs.y + lhs.y * rhs.w + lhs.z * rhs.x - lhs.x * rhs.z,
            lhs.w * rhs.z + lhs.z * rhs.w + lhs.x * rhs.y - lhs.y * rhs.x,
            lhs.w * rhs.w - lhs.x * rhs.x - lhs.y * rhs.y - lhs.z * rhs.z};
  }
  // point rotated by rotation.
  friend constexpr Vector3 operator*(Quaternion rotation, Vector3 point) {
    const float x2 = rotation.x * 2.0f;
    const float y2 = rotation.y * 2.0f;
    const float z2 = rotation.z * 2.0f;
    const float xx = rotation.x * x2;
    const float yy = rotation.y * y2;
    const float zz = rotation.z * z2;
    const float xy = rotation.x * y2;
    const float xz = rotation.x * z2;
    const float yz = rotation.y * z2;
    const float wx = rotation.w * x2;
    const float wy = rotation.w * y2;
    const float wz = rotation.w * z2;
    return {(1.0f - (yy + zz)) * point.x + (xy - wz) * point.y + (xz + wy) * point.z,
            (xy + wz) * point.x + (1.0f - (xx + zz)) * point.y + (yz - wx) * point.z,
            (xz - wy) * point.x + (yz + wx) * point.y + (1.0f - (xx + yy)) * point.z};
  }
  // Approximate: the same rotation with the same sign (Dot > 1 - Epsilon).
  friend constexpr bool operator==(Quaternion a, Quaternion b) { return Dot(a, b) > 1.0f - Epsilon; }
  friend constexpr bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }
};

}  // namespace engine
