#pragma once
// Scalar math: degrees at the API, float throughout.
// Round and RoundToInt round halves to even (banker's rounding).

#include <cmath>
#include <limits>

namespace engine {

struct Mathf {
  static constexpr float PI = 3.14159274f;
  static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
  static constexpr float Rad2Deg = 1.0f / Deg2Rad;
  // The smallest positive subnormal float (1.401298e-45f).
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

  // True when a and b are within 1e-6 of the larger magnitude (or within Epsilon * 8 near zero).
  static bool Approximately(float a, float b);

  // value limited to [min, max] (min wins when min > max).
  static constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
  }
  // value limited to [min, max] (min wins when min > max).
  static constexpr int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
  }
  // value limited to [0, 1].
  static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

  // a + (b - a) * t with t clamped to [0, 1].
  static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  // a + (b - a) * t, extrapolating outside [0, 1].
  static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
  static float InverseLerp(float a, float b, float value);
  // Lerp along the shortest way around the circle (degrees); t clamped to [0, 1].
  static float LerpAngle(float a, float b, float t);
  // current moved towards target by at most maxDelta (a negative maxDelta moves away).
  static float MoveTowards(float current, float target, float maxDelta);
  // MoveTowards for angles in degrees, taking the shortest way around the circle.
  static float MoveTowardsAngle(float current, float target, float maxDelta);
  // Shortest signed difference target - current in degrees, in (-180, 180].
  static float DeltaAngle(float current, float target);
  // t wrapped into [0, length): Repeat(-1, 360) == 359.
  static float Repeat(float t, float length);
  // t bounced back and forth between 0 and length.
  static float PingPong(float t, float length);
  // Hermite (3t^2 - 2t^3) interpolation from 'from' to 'to', t clamped to [0, 1].
  static float SmoothStep(float from, float to, float t);
  // Critically damped spring towards target; updates velocity. maxSpeed usually Infinity,
  // deltaTime usually Time's DeltaTime.
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                          float deltaTime);

  // 1 when f >= 0 (including -0 and +0), otherwise -1.
  static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
  // |f|.
  static float Abs(float f) { return std::fabs(f); }
  // |value|.
  static constexpr int Abs(int value) { return value < 0 ? -value : value; }
  // The smaller of a and b.
  static constexpr float Min(float a, float b) { return a < b ? a : b; }
  // The smaller of a and b.
  static constexpr int Min(int a, int b) { return a < b ? a : b; }
  // The larger of a and b.
  static constexpr float Max(float a, float b) { return a > b ? a : b; }
  // The larger of a and b.
  static constexpr int Max(int a, int b) { return a > b ? a : b; }

  // Square root.
  static float Sqrt(float f) { return std::sqrt(f); }
  // f raised to the power p.
  static float Pow(float f, float p) { return std::pow(f, p); }
  // e raised to the power p.
  static float Exp(float p) { return std::exp(p); }
  // Natural logarithm.
  static float Log(float f) { return std::log(f); }
  // Logarithm of f in base p.
  static float Log(float f, float p) { return std::log(f) / std::log(p); }
  // Base-10 logarithm.
  static float Log10(float f) { return std::log10(f); }
  // Sine of an angle in radians.
  static float Sin(float f) { return std::sin(f); }
  // Cosine of an angle in radians.
  static float Cos(float f) { return std::cos(f); }
  // Tangent of an angle in radians.
  static float Tan(float f) { return std::tan(f); }
  // Arc-sine in radians.
  static float Asin(float f) { return std::asin(f); }
  // Arc-cosine in radians.
  static float Acos(float f) { return std::acos(f); }
  // Arc-tangent in radians.
  static float Atan(float f) { return std::atan(f); }
  // Angle in radians of the vector (x, y) from the x axis.
  static float Atan2(float y, float x) { return std::atan2(y, x); }

  // Largest integer value <= f.
  static float Floor(float f) { return std::floor(f); }
  // Smallest integer value >= f.
  static float Ceil(float f) { return std::ceil(f); }
  // f rounded to the nearest integer value, halves to even: Round(2.5) == 2, Round(3.5) == 4.
  static float Round(float f);
  // Round(f) as int.
  static int RoundToInt(float f);
  // Floor(f) as int.
  static int FloorToInt(float f);
  // Ceil(f) as int.
  static int CeilToInt(float f);

  // True when value has at most one bit set (so IsPowerOfTwo(0) is true).
  static bool IsPowerOfTwo(int value);
  // The smallest power of two >= value (0 for value <= 0).
  static int NextPowerOfTwo(int value);
  // The power of two nearest to value, the larger one on a tie (0 for value <= 0).
  static int ClosestPowerOfTwo(int value);
};

}  // namespace engine
