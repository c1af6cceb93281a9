#pragma once
// Helpers on comparable values, dates, vectors and rectangles.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/core/Mathf.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace game::ValueExtensions {

// Half-open range test a <= value < b, with the bounds put in order first.
template <class T>
bool IsInRange(const T& value, T a, T b) {
  if (b < a) std::swap(a, b);
  if (value < a) return false;
  return value < b;
}

template <class T>
void Swap(T& a, T& b) {
  std::swap(a, b);
}

}  // namespace game::ValueExtensions

namespace game::DateTimeExtensions {

using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

// 1970-01-01 00:00:00 UTC.
inline constexpr DateTime UnixEpoch{};
// The smallest date (0001-01-01 00:00:00).
DateTime MinValue();
// UnixEpoch plus the milliseconds; outside 0001-01-01 .. 9999-12-31 throws ArgumentOutOfRangeException.
DateTime FromUnixTimeMilliseconds(int64_t milliseconds);
bool IsMinValue(DateTime date);

}  // namespace game::DateTimeExtensions

namespace game::VectorExtensions {

inline bool IsNaN(const engine::Vector3& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }
inline engine::Vector3 ToUniformVector(float n) { return engine::Vector3::One() * n; }
inline engine::Vector3 WithX(engine::Vector3 v, float x) { v.x = x; return v; }
inline engine::Vector3 WithY(engine::Vector3 v, float y) { v.y = y; return v; }
inline engine::Vector3 WithZ(engine::Vector3 v, float z) { v.z = z; return v; }
// Sum of squares in single precision, root in double, rounded to single.
inline float DistanceTo(const engine::Vector3& a, const engine::Vector3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  const float sum = dx * dx + dy * dy + dz * dz;
  return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}
inline bool Approximately(const engine::Vector3& a, const engine::Vector3& b) {
  return engine::Mathf::Approximately(a.x, b.x) && engine::Mathf::Approximately(a.y, b.y) &&
         engine::Mathf::Approximately(a.z, b.z);
}

}  // namespace game::VectorExtensions

namespace game::RectExtensions {

// The offset that moves r inside b on each axis where it fits (see the per-axis rule in the cpp).
engine::Vector2 GetOffsetInto(const engine::Rect& r, const engine::Rect& b);

}  // namespace game::RectExtensions
