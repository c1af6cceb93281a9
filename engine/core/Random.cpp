#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr uint32_t SeedMultiplier = 1812433253u;

constexpr Random::State Seeded(int seed) {
  Random::State s;
  s.s0 = static_cast<uint32_t>(seed);
  s.s1 = s.s0 * SeedMultiplier + 1u;
  s.s2 = s.s1 * SeedMultiplier + 1u;
  s.s3 = s.s2 * SeedMultiplier + 1u;
  return s;
}

// Constant-initialised, so static initialisers of other files may already draw.
constinit Random::State g_state = Seeded(Random::DefaultSeed);

// A random unit vector: z uniform in [-1, 1], angle uniform in [0, 2 pi].
Vector3 UnitVector() {
  const float z = Random::Range(-1.0f, 1.0f);
  const float angle = Random::Range(0.0f, 2.0f * std::numbers::pi_v<float>);
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return Vector3(r * std::cos(angle), r * std::sin(angle), z);
}

}  // namespace

void Random::InitState(int seed) { g_state = Seeded(seed); }

Random::State Random::GetState() { return g_state; }

void Random::SetState(State state) { g_state = state; }

uint32_t Random::NextUInt() {
  State& s = g_state;
  const uint32_t t = s.s0 ^ (s.s0 << 11);
  s.s0 = s.s1;
  s.s1 = s.s2;
  s.s2 = s.s3;
  s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
  return s.s3;
}

int Random::Range(int min, int max) {
  // 64-bit arithmetic: the span of any two ints fits in uint32_t without overflow.
  if (min < max) {
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextUInt() % span));
  }
  if (min > max) {
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(min) - max);
    return static_cast<int>(min - static_cast<int64_t>(NextUInt() % span));
  }
  return min;
}

float Random::Range(float min, float max) {
  // The blend min * t + (1 - t) * max (t = 1 gives min); clamped so rounding never leaves the bounds.
  const float t = Value();
  const float v = min * t + (1.0f - t) * max;
  return std::clamp(v, std::min(min, max), std::max(min, max));
}

float Random::Value() { return static_cast<float>(NextUInt() & 0x007FFFFFu) * (1.0f / 8388607.0f); }

Vector3 Random::InsideUnitSphere() {
  const Vector3 v = UnitVector();
  const float scale = std::cbrt(Value());
  return Vector3(v.x * scale, v.y * scale, v.z * scale);
}

Vector2 Random::InsideUnitCircle() {
  const float angle = Range(0.0f, 2.0f * std::numbers::pi_v<float>);
  const float scale = std::sqrt(Value());
  return Vector2(std::cos(angle) * scale, std::sin(angle) * scale);
}

Vector3 Random::OnUnitSphere() { return UnitVector(); }

}  // namespace engine
