#include "engine/core/Quaternion.h"

#include <cmath>
#include <numbers>

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"

namespace engine {

namespace {

constexpr double DegToRadD = std::numbers::pi / 180.0;
constexpr double RadToDegD = 180.0 / std::numbers::pi;

// Below this cos(x) EulerAngles treats the rotation as gimbal-locked (x within ~0.006 degrees of +-90).
constexpr double GimbalCos = 1e-4;

// Angles within this many degrees below 360 read back as 0: float noise around a whole turn.
constexpr float WholeTurnSnap = 1e-4f;

// The rotation whose matrix has the orthonormal columns right, up and forward.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
  const double m00 = right.x, m10 = right.y, m20 = right.z;
  const double m01 = up.x, m11 = up.y, m21 = up.z;
  const double m02 = forward.x, m12 = forward.y, m22 = forward.z;
  const double trace = m00 + m11 + m22;
  double qx, qy, qz, qw;
  if (trace > 0.0) {
    const double s = std::sqrt(trace + 1.0) * 2.0;
    qw = 0.25 * s;
    qx = (m21 - m12) / s;
    qy = (m02 - m20) / s;
    qz = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    qw = (m21 - m12) / s;
    qx = 0.25 * s;
    qy = (m01 + m10) / s;
    qz = (m02 + m20) / s;
  } else if (m11 > m22) {
    const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    qw = (m02 - m20) / s;
    qx = (m01 + m10) / s;
    qy = 0.25 * s;
    qz = (m12 + m21) / s;
  } else {
    const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    qw = (m10 - m01) / s;
    qx = (m02 + m20) / s;
    qy = (m12 + m21) / s;
    qz = 0.25 * s;
  }
  const double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
  return {static_cast<float>(qx / n), static_cast<float>(qy / n), static_cast<float>(qz / n),
          static_cast<float>(qw / n)};
}

// radians as degrees in [0, 360).
float WrapDegrees(double radians) {
  double degrees = std::fmod(radians * RadToDegD, 360.0);
  if (degrees < 0.0) {
    degrees += 360.0;
  }
  const auto result = static_cast<float>(degrees);
  return result >= 360.0f - WholeTurnSnap ? 0.0f : result + 0.0f;  // + 0 turns -0 into 0
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
  // q = qY * qX * qZ expanded, in double so that the float result is correctly rounded.
  const double hx = x * DegToRadD * 0.5, hy = y * DegToRadD * 0.5, hz = z * DegToRadD * 0.5;
  const double cx = std::cos(hx), sx = std::sin(hx);
  const double cy = std::cos(hy), sy = std::sin(hy);
  const double cz = std::cos(hz), sz = std::sin(hz);
  return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
          static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Quaternion Quaternion::Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
  const double mag = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
  if (mag < 0.000001) {
    return Identity();
  }
  const double half = angle * DegToRadD * 0.5;
  const double s = std::sin(half) / mag;
  return {static_cast<float>(axis.x * s), static_cast<float>(axis.y * s), static_cast<float>(axis.z * s),
          static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
  const float mag = forward.Magnitude();
  if (mag < Vector3::Epsilon) {
    return Identity();
  }
  const Vector3 z = forward / mag;
  Vector3 x = Vector3::Cross(upwards, z);
  const float xMag = x.Magnitude();
  if (xMag < Vector3::Epsilon) {
    // forward is parallel to upwards: turn Z onto forward by the shortest way.
    return FromToRotation(Vector3::Forward(), z);
  }
  x /= xMag;
  return FromBasis(x, Vector3::Cross(z, x), z);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 f = from.Normalized();
  const Vector3 t = to.Normalized();
  if (f == Vector3::Zero() || t == Vector3::Zero()) {
    return Identity();
  }
  const float dot = Vector3::Dot(f, t);
  if (1.0f + dot < 1e-6f) {
    // Opposite directions: half a turn around an axis perpendicular to from: from crossed with the
    // world axis along from's smallest component.
    const Vector3 a(std::fabs(f.x), std::fabs(f.y), std::fabs(f.z));
    Vector3 pick;
    if (a.x < a.y) {
      pick = a.x < a.z ? Vector3::Right() : Vector3::Forward();
    } else {
      pick = a.y < a.z ? Vector3::Up() : Vector3::Forward();
    }
    return AngleAxis(180.0f, Vector3::Cross(f, pick));
  }
  // Half-way quaternion: (sin(a) * axis, 1 + cos(a)) normalised is (sin(a/2) * axis, cos(a/2)).
  const Vector3 axis = Vector3::Cross(f, t);
  return Normalize(Quaternion(axis.x, axis.y, axis.z, 1.0f + dot));
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float dot = Dot(a, b);
  if (dot < 0.0f) {
    dot = -dot;
    b = Quaternion(-b.x, -b.y, -b.z, -b.w);
  }
  if (dot > 0.9995f) {
    // Nearly the same rotation: sin(theta) is too small to divide by, and the arc is straight anyway.
    return Normalize(Quaternion(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                                a.w + (b.w - a.w) * t));
  }
  const float theta = std::acos(dot);
  const float sinTheta = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return Normalize(Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  if (Dot(a, b) < 0.0f) {
    b = Quaternion(-b.x, -b.y, -b.z, -b.w);
  }
  return Normalize(
      Quaternion(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  const float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
  return dot > 1.0f - Epsilon ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) {
    return to;
  }
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(Quaternion q) {
  const float mag = std::sqrt(Dot(q, q));
  if (mag < Mathf::Epsilon) {
    return Identity();
  }
  return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

Vector3 Quaternion::EulerAngles() const {
  // Rotation matrix of R = Ry * Rx * Rz:
  //   m02 = sy cx, m22 = cy cx, m12 = -sx, m10 = cx sz, m11 = cx cz.
  const double qx = x, qy = y, qz = z, qw = w;
  const double n = qx * qx + qy * qy + qz * qz + qw * qw;
  if (n == 0.0) {
    return Vector3::Zero();
  }
  const double s = 2.0 / n;
  const double m00 = 1.0 - s * (qy * qy + qz * qz);
  const double m01 = s * (qx * qy - qw * qz);
  const double m02 = s * (qx * qz + qw * qy);
  const double m10 = s * (qx * qy + qw * qz);
  const double m11 = 1.0 - s * (qx * qx + qz * qz);
  const double m12 = s * (qy * qz - qw * qx);
  const double m22 = 1.0 - s * (qx * qx + qy * qy);
  const double cosX = std::sqrt(m10 * m10 + m11 * m11);
  double ex, ey, ez;
  if (cosX > GimbalCos) {
    ex = std::atan2(-m12, cosX);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else if (m12 < 0.0) {
    // x = +90: only y - z is defined; z is 0.
    ex = std::numbers::pi / 2.0;
    ey = std::atan2(m01, m00);
    ez = 0.0;
  } else {
    // x = -90: only y + z is defined; z is 0.
    ex = -std::numbers::pi / 2.0;
    ey = std::atan2(-m01, m00);
    ez = 0.0;
  }
  return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  const Quaternion q = Normalize(*this);
  const double s = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
  angle = static_cast<float>(2.0 * std::atan2(s, double(q.w)) * RadToDegD);
  if (s < 1e-9) {
    axis = Vector3::Right();
    return;
  }
  axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s));
}

float& Quaternion::operator[](int index) {
  switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: throw ArgumentOutOfRangeException("Invalid Quaternion index!");
  }
}

}  // namespace engine
