#pragma once
// Random: one static xorshift128 generator; InitState, Value and Range seed and step it in a fixed
// way, so that a seed always gives the same sequence. Main thread only. The generator starts from
// DefaultSeed; the application reseeds it (--seed).

#include <cstdint>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class Random {
 public:
  // The seed the generator starts from (fixed, not the clock, so that runs are deterministic).
  static constexpr int DefaultSeed = 0;

  // The full generator state (Random.State).
  struct State {
    uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    friend bool operator==(const State&, const State&) = default;
  };

  // Seeds the generator: s0 = seed, each next word = previous * 1812433253 + 1.
  static void InitState(int seed);
  // The current state, to restore later with SetState.
  static State GetState();
  // Replaces the state (an all-zero state makes every draw 0).
  static void SetState(State state);

  // The next raw 32-bit xorshift128 output.
  static uint32_t NextUInt();
  // Integer in [min, max); min when equal; in (max, min] when min > max.
  static int Range(int min, int max);
  // Float between min and max, both inclusive (either order).
  static float Range(float min, float max);
  // Float in [0, 1], both inclusive (Random.value).
  static float Value();

  // Uniform point inside or on the unit sphere (Random.insideUnitSphere).
  static Vector3 InsideUnitSphere();
  // Uniform point inside or on the unit circle (Random.insideUnitCircle).
  static Vector2 InsideUnitCircle();
  // Uniform point on the unit sphere (Random.onUnitSphere).
  static Vector3 OnUnitSphere();
};

}  // namespace engine
