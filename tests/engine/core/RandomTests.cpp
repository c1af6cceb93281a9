/*
 * Checks a seeded random generator whose state is four 32-bit words shared through static calls.
 * The fixture reseeds that state before every test, so results don't depend on which test ran
 * earlier. Some tests draw thousands of samples and check bounds. Others write or save the state
 * directly to pin exact outputs and replays.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr int Draws = 10000;

class RandomTests : public ::testing::Test {
 protected:
  // Tests that need another start reseed inside their own body.
  void SetUp() override { Random::InitState(1234); }
};

TEST_F(RandomTests, InitStateFillsTheFourWordsFromTheSeed) {
  Random::InitState(0);
  // A zero seed shows the recurrence: each word is the previous one times 1812433253 plus 1,
  // wrapping at 32 bits. So 0 gives 1, and 1 gives 1812433254.
  EXPECT_EQ(Random::GetState(), (Random::State{0u, 1u, 1812433254u, 1812433254u * 1812433253u + 1u}));
}

TEST_F(RandomTests, IntRangeEdgeCases) {
  const struct {
    int min, max;
    int low, high;   // every draw lies in [low, high]
    bool hitsLow;    // and low is drawn at least once
  } cases[] = {
      {0, 1, 0, 0, true},
      {5, 5, 5, 5, true},
      {-3, 3, -3, 2, true},
      {3, -3, -2, 3, false},  // min > max: (max, min]
      {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX - 1, false},
  };
  // The widest case spans more than an int can hold, so its bounds catch overflow in the range
  // width. Its low end is too rare to demand in 10000 draws.
  for (const auto& c : cases) {
    bool hitLow = false;
    for (int i = 0; i < Draws; ++i) {
      const int v = Random::Range(c.min, c.max);
      ASSERT_GE(v, c.low) << c.min << ".." << c.max;
      ASSERT_LE(v, c.high) << c.min << ".." << c.max;
      hitLow |= v == c.low;
    }
    if (c.hitsLow) {
      EXPECT_TRUE(hitLow) << c.min << ".." << c.max;
    }
  }
}

TEST_F(RandomTests, FloatRangeIsInclusiveAndInBounds) {
  const struct {
    float min, max;
  } cases[] = {{0.0f, 1.0f}, {-2.5f, 7.25f}, {3.0f, -1.0f}, {4.0f, 4.0f}};
  // The third case has min above max, so the bounds are sorted before comparing.
  for (const auto& c : cases) {
    const float low = std::fmin(c.min, c.max);
    const float high = std::fmax(c.min, c.max);
    for (int i = 0; i < Draws; ++i) {
      const float v = Random::Range(c.min, c.max);
      ASSERT_GE(v, low);
      ASSERT_LE(v, high);
    }
  }
  // Both ends are reachable: Value() spans 0 and 1 exactly.
  Random::SetState({0u, 0u, 0u, 0x007FFFFFu ^ (0x007FFFFFu >> 19)});
  // With the first three words zero, the next output is w ^ (w >> 19). The seeded w is 0x007FFFF0,
  // which yields 0x007FFFFF, the top of the 23-bit range.
  EXPECT_EQ(Random::Value(), 1.0f);
  Random::SetState({0u, 0u, 0u, 0u});
  EXPECT_EQ(Random::Value(), 0.0f);
  EXPECT_EQ(Random::Range(2.0f, 5.0f), 5.0f);  // t = 0 gives max
}

TEST_F(RandomTests, SameSeedSameSequence) {
  std::vector<uint32_t> first;
  Random::InitState(42);
  for (int i = 0; i < 100; ++i) first.push_back(Random::NextUInt());
  Random::InitState(42);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(Random::NextUInt(), first[i]) << i;
  Random::InitState(43);
  EXPECT_NE(Random::NextUInt(), first[0]);
}

TEST_F(RandomTests, SetStateRestores) {
  // Moves the generator off its fresh seed, so the saved state is one from mid-sequence.
  Random::Range(0, 10);
  const Random::State saved = Random::GetState();
  const float a = Random::Value();
  const int b = Random::Range(0, 1000);
  Random::SetState(saved);
  // The replay must draw in the same order, because each call advances the shared state.
  EXPECT_EQ(Random::Value(), a);
  EXPECT_EQ(Random::Range(0, 1000), b);
}

TEST_F(RandomTests, GeometricSamplesStayInShape) {
  for (int i = 0; i < 1000; ++i) {
    const Vector3 in = Random::InsideUnitSphere();
    EXPECT_LE(in.x * in.x + in.y * in.y + in.z * in.z, 1.0f + 1e-5f);
    const Vector2 circle = Random::InsideUnitCircle();
    EXPECT_LE(circle.x * circle.x + circle.y * circle.y, 1.0f + 1e-5f);
    const Vector3 on = Random::OnUnitSphere();
    EXPECT_NEAR(on.x * on.x + on.y * on.y + on.z * on.z, 1.0f, 1e-5f);
  }
}

}  // namespace
}  // namespace engine
