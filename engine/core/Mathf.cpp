/*
 * Computes scalar interpolation, angle wrapping, spring smoothing, rounding and power-of-two
 * steps. The angle functions rest on Repeat, which wraps a difference into one turn; anything
 * above 180 then becomes the shorter, negative way round. Nothing is stored between calls:
 * SmoothDamp keeps its velocity in the caller's variable.
 */
#include "engine/core/Mathf.h"

#include <cstdint>

namespace engine {

bool Mathf::Approximately(float a, float b) {
  // The Epsilon term keeps the bound above zero, so that two zeros still pass the strict
  // comparison.
  return Abs(b - a) < Max(0.000001f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

float Mathf::InverseLerp(float a, float b, float value) {
  if (a != b) {
    return Clamp01((value - a) / (b - a));
  }
  return 0.0f;
}

float Mathf::LerpAngle(float a, float b, float t) {
  float delta = Repeat(b - a, 360.0f);
  if (delta > 180.0f) {
    delta -= 360.0f;
  }
  // From 350 to 10 with t = 0.5, delta is 20 and the result 360: it is not wrapped back into one
  // turn.
  return a + delta * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  if (Abs(target - current) <= maxDelta) {
    return target;
  }
  return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
  const float deltaAngle = DeltaAngle(current, target);
  if (-maxDelta < deltaAngle && deltaAngle < maxDelta) {
    return target;
  }
  // Aims at current + deltaAngle, not at target, so that 350 towards 10 by 5 goes up to 355
  // instead of down.
  return MoveTowards(current, current + deltaAngle, maxDelta);
}

float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) {
    delta -= 360.0f;
  }
  return delta;
}

float Mathf::Repeat(float t, float length) {
  // Floor rounds down for negative t too: -1 becomes -1 + 360 = 359. The clamp absorbs rounding
  // error.
  return Clamp(t - Floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - Abs(t - length);
}

float Mathf::SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
  // Game Programming Gems 4, 1.10: a critically damped spring with a Taylor approximation of exp.
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  // Kept because target is moved below when maxChange limits the distance; the overshoot test
  // needs the real one.
  const float originalTo = target;
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Never overshoot the target.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    velocity = (output - originalTo) / deltaTime;
  }
  return output;
}

float Mathf::Round(float f) {
  // Halves to even regardless of the floating-point rounding mode (f - floor(f) is exact for floats).
  if (!std::isfinite(f)) {
    return f;
  }
  const float floor = std::floor(f);
  const float fraction = f - floor;
  float result;
  if (fraction < 0.5f) {
    result = floor;
  } else if (fraction > 0.5f) {
    result = floor + 1.0f;
  } else {
    result = std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f;
  }
  // Restores the sign of a zero result: -0.4 gives -0.
  return std::copysign(result, f);
}

int Mathf::RoundToInt(float f) { return static_cast<int>(Round(f)); }

int Mathf::FloorToInt(float f) { return static_cast<int>(std::floor(f)); }

int Mathf::CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }

bool Mathf::IsPowerOfTwo(int value) {
  const auto v = static_cast<std::uint32_t>(value);
  // Clears the lowest set bit: 8 & 7 is 0, but 12 & 11 leaves 8.
  return (v & (v - 1u)) == 0u;
}

int Mathf::NextPowerOfTwo(int value) {
  if (value <= 0) {
    return 0;
  }
  // Subtracting 1 lets a power of two map to itself. For 5, the shifts spread 4 (100) to 7 (111),
  // and adding 1 gives 8.
  auto v = static_cast<std::uint32_t>(value) - 1u;
  v |= v >> 16;
  v |= v >> 8;
  v |= v >> 4;
  v |= v >> 2;
  v |= v >> 1;
  return static_cast<int>(v + 1u);
}

int Mathf::ClosestPowerOfTwo(int value) {
  if (value <= 0) {
    return 0;
  }
  const auto v = static_cast<std::uint32_t>(value);
  const auto next = static_cast<std::uint32_t>(NextPowerOfTwo(value));
  const std::uint32_t previous = next >> 1;
  // For 5 the distances are 1 and 3, giving 4; for 6 both are 2, and the larger power, 8, wins.
  return static_cast<int>((v - previous < next - v) ? previous : next);
}

}  // namespace engine
