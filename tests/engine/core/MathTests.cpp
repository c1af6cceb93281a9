// The math types against values worked out by hand in the engine's conventions:
// left-handed, Y up, Z forward, degrees, Euler angles applied Z then X then Y.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Color32.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace engine {

// Readable failure messages.
void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
// GoogleTest finds these printers through the namespace of their argument, so they stand in engine
// itself and not in the unnamed namespace below.
void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
void PrintTo(const Vector4& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
void PrintTo(const Quaternion& q, std::ostream* os) {
  *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
void PrintTo(const Color& c, std::ostream* os) {
  *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

namespace {

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
  // Compares each component on its own, not the distance. A NaN makes the comparison false and so
  // counts as a failure.
  if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
      std::fabs(actual.z - expected.z) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within " << tolerance
                                       << " of " << ::testing::PrintToString(expected);
}

// The same rotation (either sign). Measured exactly: Quaternion::Angle reads anything under ~0.16 degrees as 0.
::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected, float degrees = 1e-3f) {
  // What is left of actual once expected is undone: the identity if they agree. The length of x,
  // y, z is the sine of half the remaining angle and is the same for q and -q.
  const Quaternion difference = Quaternion::Inverse(expected) * actual;
  const float sinHalf =
      std::sqrt(difference.x * difference.x + difference.y * difference.y + difference.z * difference.z);
  // Rounding can push the sine just above 1, where asin would give NaN; hence the Min. The sine is
  // used and not w because w is nearly flat around 1 for small angles. Example: a length of 0.7071
  // gives 2 * 45 = 90 degrees.
  const float angle = 2.0f * std::asin(Mathf::Min(1.0f, sinHalf)) * Mathf::Rad2Deg;
  if (angle <= degrees) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is " << angle << " degrees from "
                                       << ::testing::PrintToString(expected);
}

// Euler angles equal modulo 360, each in [0, 360).
::testing::AssertionResult SameAngles(const Vector3& actual, const Vector3& expected, float degrees) {
  for (int i = 0; i < 3; ++i) {
    // Written as a negated range so that a NaN is rejected too.
    if (!(actual[i] >= 0.0f && actual[i] < 360.0f)) {
      return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " has a component outside [0, 360)";
    }
    // DeltaAngle goes the short way round, so 359.9999 and 0 count as 0.0001 apart.
    if (std::fabs(Mathf::DeltaAngle(actual[i], expected[i])) > degrees) {
      return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within " << degrees
                                           << " degrees of " << ::testing::PrintToString(expected);
    }
  }
  return ::testing::AssertionSuccess();
}

// [SECTION] Mathf

TEST(MathfTest, ConstantsHaveTheirExactValues) {
  // This is the smallest positive float, a denormal. Half of it can't be represented and rounds to
  // 0, which the third check uses.
  EXPECT_EQ(Mathf::Epsilon, 1.401298e-45f);
  EXPECT_GT(Mathf::Epsilon, 0.0f);
  EXPECT_EQ(Mathf::Epsilon / 2.0f, 0.0f);
  EXPECT_FLOAT_EQ(Mathf::PI, 3.14159265f);
  EXPECT_FLOAT_EQ(Mathf::Deg2Rad * 180.0f, Mathf::PI);
  EXPECT_FLOAT_EQ(Mathf::Rad2Deg * Mathf::PI, 180.0f);
  EXPECT_TRUE(std::isinf(Mathf::Infinity) && Mathf::Infinity > 0.0f);
  EXPECT_TRUE(std::isinf(Mathf::NegativeInfinity) && Mathf::NegativeInfinity < 0.0f);
}

TEST(MathfTest, ApproximatelyIsRelativeAndHasAFloorOfEightEpsilonNearZero) {
  struct Case {
    float a, b;
    bool expected;
  };
  // The cases bracket the relative tolerance: at 1e6 a gap of 0.5 passes and 2 fails, and 1e30
  // behaves alike for the same ratios. Against 0 only the floor is left, so 7 epsilon passes, 9
  // fails and 1e-10 is already far off.
  const Case cases[] = {
      {0.0f, 0.0f, true},
      {0.0f, -0.0f, true},
      {0.0f, Mathf::Epsilon, true},
      {0.0f, Mathf::Epsilon * 7.0f, true},
      {0.0f, Mathf::Epsilon * 9.0f, false},
      {0.0f, 1e-10f, false},
      {1.0f, 1.0000001f, true},
      {1.0f, 1.00001f, false},
      {1e6f, 1e6f + 0.5f, true},
      {1e6f, 1e6f + 2.0f, false},
      {-1e6f, -1e6f - 0.5f, true},
      {1e30f, 1e30f * 1.0000005f, true},
      {1e30f, 1e30f * 1.000002f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected);
    // Swapping the arguments must not change the answer.
    EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.expected);
  }
}

TEST(MathfTest, RoundAndRoundToIntTakeHalvesToEven) {
  struct Case {
    float value;
    int expected;
  };
  // Rounding by adding 0.5 and taking the floor would fail on several of these: 2.5 would give 3,
  // and in float arithmetic 0.49999997 + 0.5 becomes 1 and 8388609 + 0.5 becomes 8388610.
  const Case cases[] = {
      {0.5f, 0},  {1.5f, 2},   {2.5f, 2},   {3.5f, 4},    {-0.5f, 0},     {-1.5f, -2},   {-2.5f, -2},
      {0.4f, 0},  {0.6f, 1},   {2.6f, 3},   {-2.6f, -3},  {0.49999997f, 0}, {7.0f, 7},   {-7.0f, -7},
      {1e7f, 10000000},       {8388609.0f, 8388609},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Mathf::RoundToInt(c.value), c.expected);
    EXPECT_EQ(Mathf::Round(c.value), static_cast<float>(c.expected));
  }
  // EXPECT_EQ can't tell -0 from 0, so the sign that Round keeps is checked separately.
  EXPECT_TRUE(std::signbit(Mathf::Round(-0.4f)));
  EXPECT_EQ(Mathf::Round(Mathf::Infinity), Mathf::Infinity);
}

TEST(MathfTest, FloorToIntAndCeilToInt) {
  struct Case {
    float value;
    int floor, ceil;
  };
  // The negative values tell floor and ceil from truncation: a cast turns -1.5 into -1, while the
  // floor is -2.
  const Case cases[] = {{1.5f, 1, 2}, {-1.5f, -2, -1}, {2.0f, 2, 2}, {-0.1f, -1, 0}, {0.0f, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor);
    EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil);
  }
}

TEST(MathfTest, RepeatWrapsIntoZeroToLength) {
  struct Case {
    float t, length, expected;
  };
  // The result is t minus the floor of t / length, times length. For -1 and 360 that is -1 + 360 =
  // 359, where fmod would give -1. Exact multiples land on 0, not on length.
  const Case cases[] = {
      {5.0f, 3.0f, 2.0f},     {-1.0f, 360.0f, 359.0f}, {360.0f, 360.0f, 0.0f}, {720.5f, 360.0f, 0.5f},
      {-0.5f, 1.0f, 0.5f},    {0.0f, 5.0f, 0.0f},      {-360.0f, 360.0f, 0.0f}, {2.5f, 2.5f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "Repeat(" << c.t << ", " << c.length << ")");
    EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.expected, 1e-5f);
  }
}

TEST(MathfTest, PingPongBouncesBetweenZeroAndLength) {
  struct Case {
    float t, length, expected;
  };
  // The pattern repeats every 2 * length. With length 2, t = 3 is one past the turning point and
  // gives 1; t = -1 wraps to 3 and gives 1 as well.
  const Case cases[] = {{0.0f, 2.0f, 0.0f}, {1.0f, 2.0f, 1.0f}, {3.0f, 2.0f, 1.0f}, {4.0f, 2.0f, 0.0f},
                        {5.0f, 2.0f, 1.0f}, {-1.0f, 2.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "PingPong(" << c.t << ", " << c.length << ")");
    EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.expected, 1e-6f);
  }
}

TEST(MathfTest, DeltaAngleIsTheShortestSignedTurn) {
  struct Case {
    float current, target, expected;
  };
  // The range is (-180, 180], so a half turn reads as +180 from either side. Example: 0 to 190
  // gives 190 - 360 = -170, and 1080 to 90 gives -990 + 3 * 360 = 90.
  const Case cases[] = {
      {10.0f, 350.0f, -20.0f}, {350.0f, 10.0f, 20.0f}, {0.0f, 180.0f, 180.0f}, {0.0f, -180.0f, 180.0f},
      {0.0f, 540.0f, 180.0f},  {1080.0f, 90.0f, 90.0f}, {0.0f, 190.0f, -170.0f}, {-30.0f, 30.0f, 60.0f},
      {45.0f, 45.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "DeltaAngle(" << c.current << ", " << c.target << ")");
    EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-4f);
  }
}

TEST(MathfTest, MoveTowardsStepsByAtMostMaxDelta) {
  struct Case {
    float current, target, maxDelta, expected;
  };
  // Once the rest of the way is no longer than maxDelta the target itself is returned. A negative
  // maxDelta moves away from the target: 0 towards 10 by -1 gives -1.
  const Case cases[] = {
      {0.0f, 10.0f, 3.0f, 3.0f}, {0.0f, 10.0f, 20.0f, 10.0f}, {5.0f, -5.0f, 2.0f, 3.0f},
      {1.0f, 1.0f, 0.0f, 1.0f},  {0.0f, 10.0f, -1.0f, -1.0f}, {0.0f, 10.0f, 10.0f, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "MoveTowards(" << c.current << ", " << c.target << ", " << c.maxDelta << ")");
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.expected);
  }
}

TEST(MathfTest, AngleFunctionsGoTheShortWayAroundTheCircle) {
  struct Case {
    float current, target, maxDelta, expected;
  };
  // From 10 to 350 the short way is -20, within the limit of 30, so the target is returned as
  // given (350, not -10).
  const Case cases[] = {{350.0f, 10.0f, 5.0f, 355.0f}, {10.0f, 350.0f, 30.0f, 350.0f}, {0.0f, 90.0f, 30.0f, 30.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "MoveTowardsAngle(" << c.current << ", " << c.target << ", " << c.maxDelta
                                      << ")");
    EXPECT_NEAR(Mathf::MoveTowardsAngle(c.current, c.target, c.maxDelta), c.expected, 1e-4f);
  }
  // The results aren't wrapped: 350 + 0.5 * 20 gives 360, not 0. The next one is 10 + 0.25 * -20 =
  // 5.
  EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
  EXPECT_NEAR(Mathf::LerpAngle(10.0f, 350.0f, 0.25f), 5.0f, 1e-4f);
}

TEST(MathfTest, InterpolationClampsToItsRange) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 0.5f), 3.0f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 2.0f), 4.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
  // Equal ends would mean a division by zero; the answer is defined as 0.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 2.0f), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.5f), 0.5f);
  // Follows 3t^2 - 2t^3: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625.
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, -1.0f), 0.0f);
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_FLOAT_EQ(Mathf::Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::Clamp01(1.5f), 1.0f);
}

TEST(MathfTest, SignIsOneForZero) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  // Decided by comparing with 0, not by the sign bit, so -0 counts as non-negative.
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
  EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
}

TEST(MathfTest, SmoothDampApproachesWithoutOvershooting) {
  // SmoothDamp updates this by reference, and it has to carry over from frame to frame; resetting
  // it each time would restart the motion.
  float velocity = 0.0f;
  float value = 0.0f;
  for (int frame = 0; frame < 600; ++frame) {
    value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
    // Checked in every frame, since an overshoot that later settles would not show in the final
    // value.
    ASSERT_LE(value, 10.0f);
  }
  EXPECT_NEAR(value, 10.0f, 1e-3f);
  // maxSpeed limits how far one step can go.
  velocity = 0.0f;
  // A speed of 1 over 1/60 s allows only about 0.017, so 1 is a loose bound that still rules out a
  // step of the size the distance of 100 suggests.
  EXPECT_LE(Mathf::SmoothDamp(0.0f, 100.0f, velocity, 0.1f, 1.0f, 1.0f / 60.0f), 1.0f);
}

TEST(MathfTest, PowersOfTwo) {
  struct Case {
    int value;
    bool isPowerOfTwo;
    int closest, next;
  };
  // 0 counts as a power of two, and a negative value gives 0 for closest and next. A tie goes up:
  // 3 lies between 2 and 4 and gives 4, 12 gives 16. For 5 the closest is 4 but the next is 8.
  const Case cases[] = {
      {0, true, 0, 0},    {1, true, 1, 1},       {2, true, 2, 2},     {3, false, 4, 4},  {5, false, 4, 8},
      {6, false, 8, 8},   {12, false, 16, 16},   {100, false, 128, 128}, {1024, true, 1024, 1024}, {-4, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPowerOfTwo);
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest);
    EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next);
  }
}

// [SECTION] Vectors

TEST(VectorTest, CrossFollowsTheLeftHandedRule) {
  // The component formula is the usual one, (1, 0, 0) x (0, 1, 0) = (0, 0, 1); +Z being forward
  // makes the rule left-handed. The three checks are the cyclic order, and swapping two operands
  // would flip the sign.
  EXPECT_TRUE(Near(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward()));
  EXPECT_TRUE(Near(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right()));
  EXPECT_TRUE(Near(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up()));
}

TEST(VectorTest, EqualityIsApproximate) {
  // A difference of 5e-6 is equal and 2e-5 is not. EXPECT_EQ on vectors elsewhere in these tests
  // therefore allows small rounding errors.
  EXPECT_EQ(Vector3(1, 2, 3), Vector3(1, 2, 3.000005f));
  EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3.00002f));
  EXPECT_EQ(Vector2(1, 2), Vector2(1.000005f, 2));
  EXPECT_NE(Vector2(1, 2), Vector2(1.00002f, 2));
  EXPECT_EQ(Vector4(1, 2, 3, 4), Vector4(1, 2, 3, 4.000005f));
  EXPECT_NE(Vector4(1, 2, 3, 4), Vector4(1, 2, 3, 4.00002f));
}

TEST(VectorTest, NormalizeGivesZeroBelowTheEpsilon) {
  EXPECT_TRUE(Near(Vector3(3, 4, 0).Normalized(), Vector3(0.6f, 0.8f, 0)));
  // A vector this short gives zero rather than an inflated direction. The squared length is
  // compared because it is an exact float check; the vectors' own == would accept the unnormalised
  // input as zero too.
  EXPECT_EQ(Vector3(0, 0, 1e-6f).Normalized().SqrMagnitude(), 0.0f);
  EXPECT_EQ(Vector2::Normalize(Vector2(1e-6f, 0)).SqrMagnitude(), 0.0f);
  Vector3 v(0, 0, 5);
  v.Normalize();
  EXPECT_TRUE(Near(v, Vector3::Forward()));
  EXPECT_FLOAT_EQ(Vector3(2, 3, 6).Magnitude(), 7.0f);
  EXPECT_FLOAT_EQ(Vector3(2, 3, 6).SqrMagnitude(), 49.0f);
}

TEST(VectorTest, AnglesAreInDegreesAndSignedAroundTheAxis) {
  EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), Vector3::Right()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), Vector3(1, 0, 1)), 45.0f, 1e-3f);
  // A zero vector has no direction; the answer is 0 and not the NaN that a division by its length
  // would give.
  EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Right()), 0.0f);
  // Turning forward towards right is a positive turn around up, as Euler(0, 90, 0).
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f, 1e-4f);
  // Swapping the two directions flips the sign around the same axis.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Right(), Vector3::Forward(), Vector3::Up()), -90.0f, 1e-4f);
  // In 2D, turning from right to up, counterclockwise, is positive.
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector2::Angle(Vector2::Right(), Vector2::Left()), 180.0f, 1e-4f);
}

TEST(VectorTest, ProjectionsReflectionAndClamping) {
  // The axis needn't be of unit length: the dot product 8 divided by the squared length 4 gives 2,
  // and 2 * (0, 2, 0) = (0, 4, 0).
  EXPECT_TRUE(Near(Vector3::Project(Vector3(3, 4, 5), Vector3(0, 2, 0)), Vector3(0, 4, 0)));
  EXPECT_TRUE(Near(Vector3::Project(Vector3(3, 4, 5), Vector3::Zero()), Vector3::Zero()));
  EXPECT_TRUE(Near(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3::Up()), Vector3(3, 0, 5)));
  // A zero normal defines no plane, so nothing is removed; projecting onto a zero vector, by
  // contrast, gives zero.
  EXPECT_TRUE(Near(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3::Zero()), Vector3(3, 4, 5)));
  // v - 2(v.n)n with v.n = -1 adds (0, 2, 0) to (1, -1, 0).
  EXPECT_TRUE(Near(Vector3::Reflect(Vector3(1, -1, 0), Vector3::Up()), Vector3(1, 1, 0)));
  EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0, 0, 10), 2), Vector3(0, 0, 2)));
  // Clamping only shortens; a vector below the limit keeps its length.
  EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0, 0, 1), 2), Vector3(0, 0, 1)));
  EXPECT_TRUE(Near(Vector3::Scale(Vector3(1, 2, 3), Vector3(4, 5, 6)), Vector3(4, 10, 18)));
  EXPECT_TRUE(Near(Vector3::Min(Vector3(1, 5, 3), Vector3(4, 2, 6)), Vector3(1, 2, 3)));
  EXPECT_TRUE(Near(Vector3::Max(Vector3(1, 5, 3), Vector3(4, 2, 6)), Vector3(4, 5, 6)));
  EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);
}

TEST(VectorTest, MoveTowardsAndLerp) {
  EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::Zero(), Vector3(0, 0, 10), 3), Vector3(0, 0, 3)));
  // A step longer than the distance ends on the target instead of passing it.
  EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::Zero(), Vector3(0, 0, 10), 30), Vector3(0, 0, 10)));
  EXPECT_TRUE(Near(Vector3::Lerp(Vector3::Zero(), Vector3(2, 4, 6), 0.5f), Vector3(1, 2, 3)));
  EXPECT_TRUE(Near(Vector3::Lerp(Vector3::Zero(), Vector3(2, 4, 6), 2.0f), Vector3(2, 4, 6)));
  EXPECT_TRUE(Near(Vector3::LerpUnclamped(Vector3::Zero(), Vector3(2, 4, 6), 2.0f), Vector3(4, 8, 12)));
  // Both start from the default constructor and are expected to be zero; velocity is state that
  // SmoothDamp carries between frames.
  Vector3 velocity;
  Vector3 position;
  for (int frame = 0; frame < 600; ++frame) {
    position = Vector3::SmoothDamp(position, Vector3(0, 0, 5), velocity, 0.2f, Mathf::Infinity, 1.0f / 60.0f);
  }
  EXPECT_TRUE(Near(position, Vector3(0, 0, 5), 1e-3f));
}

TEST(VectorTest, IndexingAndConversions) {
  Vector3 v(1, 2, 3);
  // The index gives a reference, so it can be assigned through.
  v[1] = 7;
  EXPECT_EQ(v[0], 1.0f);
  EXPECT_EQ(v[1], 7.0f);
  EXPECT_EQ(v[2], 3.0f);
  // An index out of range throws instead of reading past the members.
  EXPECT_THROW(v[3], ArgumentOutOfRangeException);
  EXPECT_THROW(Vector2()[-1], ArgumentOutOfRangeException);
  EXPECT_THROW(Vector4()[4], ArgumentOutOfRangeException);
  EXPECT_TRUE(Near(Vector3(Vector2(1, 2)), Vector3(1, 2, 0)));
  EXPECT_EQ(Vector3(1, 2, 3).ToVector2(), Vector2(1, 2));
  EXPECT_EQ(Vector4(Vector3(1, 2, 3), 1).ToVector3(), Vector3(1, 2, 3));
  EXPECT_EQ(Vector4(Vector3(1, 2, 3), 1).w, 1.0f);
  // Step by step: (-1, -2, -3) + (2, 2, 2) = (1, 0, -1), then minus (0, 0, 1) gives (1, 0, -2).
  EXPECT_TRUE(Near(-Vector3(1, 2, 3) + Vector3(1, 1, 1) * 2.0f - Vector3(0, 0, 3) / 3.0f, Vector3(1, 0, -2)));
}

// [SECTION] Quaternion

TEST(QuaternionTest, EulerRotatesInTheLeftHandedConvention) {
  struct Case {
    Vector3 euler, input, expected;
  };
  // The rows with two angles tell the order apart. For (90, 0, 90), Z takes right to up and X then
  // takes up to forward; with X first, right would stay put and end at up.
  const Case cases[] = {
      {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},
      {{0, -90, 0}, Vector3::Forward(), Vector3::Left()},
      {{0, 180, 0}, Vector3::Forward(), Vector3::Back()},
      {{90, 0, 0}, Vector3::Forward(), Vector3::Down()},
      {{-90, 0, 0}, Vector3::Forward(), Vector3::Up()},
      {{90, 0, 0}, Vector3::Up(), Vector3::Forward()},
      {{0, 0, 90}, Vector3::Right(), Vector3::Up()},
      {{0, 0, 90}, Vector3::Up(), Vector3::Left()},
      {{0, 0, 0}, Vector3(1, 2, 3), Vector3(1, 2, 3)},
      // Order: Z first, then X, then Y.
      {{90, 0, 90}, Vector3::Right(), Vector3::Forward()},
      {{90, 90, 0}, Vector3::Up(), Vector3::Right()},
      {{0, 90, 90}, Vector3::Up(), Vector3::Forward()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "Euler" << ::testing::PrintToString(c.euler) << " * "
                                      << ::testing::PrintToString(c.input));
    EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected));
  }
}

TEST(QuaternionTest, EulerIsYTimesXTimesZ) {
  // A product of quaternions applies its right-hand factor first, so Z stands last.
  const Quaternion composed = Quaternion::Euler(0, 40, 0) * Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 0, 50);
  EXPECT_TRUE(SameRotation(Quaternion::Euler(30, 40, 50), composed));
  // Stricter than the check above: == also needs the same sign of the quaternion.
  EXPECT_EQ(Quaternion::Euler(30, 40, 50), composed);
}

TEST(QuaternionTest, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    Vector3 euler, expected;
  };
  // An x between 90 and 270 reads back as 180 - x with y and z turned by 180: 100 gives 80, and
  // 200 gives -20, which is shown as 340. At the lock only one combination is left: (90, 50, 20)
  // becomes y = 50 - 20 = 30.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{45, 200, 300}, {45, 200, 300}},
      {{300, 350, 10}, {300, 350, 10}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{370, 400, 720}, {10, 40, 0}},
      {{0, 180, 0}, {0, 180, 0}},
      {{0, 0, 180}, {0, 0, 180}},
      // x beyond 90 is expressed with x in [-90, 90] and y, z turned half way.
      {{100, 0, 0}, {80, 180, 180}},
      {{200, 0, 0}, {340, 180, 180}},
      {{180, 0, 0}, {0, 180, 180}},
      // Gimbal lock: z is 0 and y carries the turn (y - z at x = 90, y + z at x = -90).
      {{90, 30, 0}, {90, 30, 0}},
      {{90, 0, 30}, {90, 330, 0}},
      {{90, 50, 20}, {90, 30, 0}},
      {{-90, 30, 0}, {270, 30, 0}},
      {{-90, 0, 30}, {270, 30, 0}},
      {{270, 20, 10}, {270, 30, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "Euler" << ::testing::PrintToString(c.euler));
    const Quaternion q = Quaternion::Euler(c.euler);
    const Vector3 angles = q.EulerAngles();
    EXPECT_TRUE(SameAngles(angles, c.expected, 1e-3f));
    // The angles may differ from the input, but they must always describe the same rotation.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), q));
  }
}

TEST(QuaternionTest, EulerAnglesAtTheGimbalLockReadZAsExactlyZero) {
  const Vector3 angles = Quaternion::Euler(90, 30, 0).EulerAngles();
  // Compared without a tolerance: x and z must be exact at the lock, not merely close.
  EXPECT_EQ(angles.x, 90.0f);
  EXPECT_EQ(angles.z, 0.0f);
}

TEST(QuaternionTest, EulerAnglesNearTheGimbalLockStillRoundTrip) {
  // 91 reads back with x = 89 and the other angles turned, so the rotations are compared and not
  // the angles. The tolerance is wider because the cosine of x is close to 0 here (0.0017 at 89.9)
  // and magnifies rounding errors.
  const Vector3 cases[] = {{89, 10, 20}, {89.9f, 10, 20}, {-89.9f, 10, 20}, {91, 10, 20}};
  for (const Vector3& euler : cases) {
    SCOPED_TRACE(::testing::PrintToString(euler));
    const Quaternion q = Quaternion::Euler(euler);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(q.EulerAngles()), q, 0.01f));
  }
  // One degree away is not yet the lock: y and z still come back separately instead of being
  // merged into y.
  EXPECT_TRUE(SameAngles(Quaternion::Euler(89, 10, 20).EulerAngles(), {89, 10, 20}, 0.01f));
}

TEST(QuaternionTest, SetEulerAnglesMatchesEuler) {
  Quaternion q;
  q.SetEulerAngles({10, 20, 30});
  EXPECT_EQ(q, Quaternion::Euler(10, 20, 30));
}

TEST(QuaternionTest, AngleAxisAndToAngleAxis) {
  EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, Vector3::Up()), Quaternion::Euler(0, 90, 0)));
  // The axis is normalised first, so its length doesn't change the angle.
  EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, Vector3(0, 2, 0)), Quaternion::Euler(0, 90, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(-45, Vector3::Right()), Quaternion::Euler(-45, 0, 0)));
  // No axis, no turn: a zero axis gives the identity.
  EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::Zero()), Quaternion::Identity());

  float angle = 0;
  Vector3 axis;
  Quaternion::Euler(0, 90, 0).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 90.0f, 1e-4f);
  EXPECT_TRUE(Near(axis, Vector3::Up()));
  // Reuses the variables of the call above, so both must be overwritten. The identity has no axis
  // of its own; right is returned with an angle of 0.
  Quaternion::Identity().ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.0f);
  EXPECT_TRUE(Near(axis, Vector3::Right()));
}

TEST(QuaternionTest, LookRotation) {
  struct Case {
    Vector3 forward, up;
    Quaternion expected;
  };
  // Forward needn't be of unit length, and a zero forward gives the identity. With right as up,
  // the roll is 270: Euler z = 90 takes up to left, so three times that takes it to right.
  const Case cases[] = {
      {Vector3::Forward(), Vector3::Up(), Quaternion::Identity()},
      {Vector3::Right(), Vector3::Up(), Quaternion::Euler(0, 90, 0)},
      {Vector3::Back(), Vector3::Up(), Quaternion::Euler(0, 180, 0)},
      {Vector3(1, 0, 1), Vector3::Up(), Quaternion::Euler(0, 45, 0)},
      {Vector3(0, -1, 1), Vector3::Up(), Quaternion::Euler(45, 0, 0)},
      {Vector3(0, 0, 5), Vector3::Right(), Quaternion::Euler(0, 0, 270)},
      {Vector3::Zero(), Vector3::Up(), Quaternion::Identity()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "LookRotation(" << ::testing::PrintToString(c.forward) << ", "
                                      << ::testing::PrintToString(c.up) << ")");
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    EXPECT_TRUE(SameRotation(q, c.expected));
    // The result has unit length even where forward was not normalised.
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
  }
  // Forward parallel to up: the shortest turn from Z onto forward.
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up()));
}

TEST(QuaternionTest, FromToRotationTurnsFromOntoTo) {
  struct Case {
    Vector3 from, to;
    float angle;
  };
  // Opposite directions have a zero cross product and so no unique axis; any perpendicular one
  // will do, and the checks accept each. The last row goes from 45 to 180 degrees in the XY plane,
  // a turn of 135.
  const Case cases[] = {
      {Vector3::Up(), Vector3::Right(), 90},         {Vector3::Forward(), Vector3::Back(), 180},
      {Vector3::Right(), Vector3::Left(), 180},      {Vector3::Up(), Vector3::Down(), 180},
      {Vector3::Right(), Vector3::Right(), 0},       {Vector3(0, 0, 2), Vector3(0, 3, 0), 90},
      {Vector3(1, 1, 0), Vector3(-1, 0, 0), 135},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "FromToRotation(" << ::testing::PrintToString(c.from) << ", "
                                      << ::testing::PrintToString(c.to) << ")");
    const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    // Normalised on both sides because a rotation can't change a length.
    EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized()));
    // Taking from onto to would still allow an extra twist around to; the angle shows that it is
    // the shortest turn.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), c.angle, 1e-3f);
  }
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
}

TEST(QuaternionTest, SlerpAndLerpHalfway) {
  const Quaternion target = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::Identity(), target, 0.5f), Quaternion::Euler(0, 45, 0)));
  // Halfway, a normalised Lerp meets Slerp by symmetry. At other values the two differ, so 0.25 is
  // checked with Slerp alone.
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::Identity(), target, 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::Identity(), target, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::Identity(), target, 2.0f), target));
  // Without the clamp, 2 continues the turn past the target to 180 degrees.
  EXPECT_TRUE(
      SameRotation(Quaternion::SlerpUnclamped(Quaternion::Identity(), target, 2.0f), Quaternion::Euler(0, 180, 0)));
  // The same rotation with the opposite sign still takes the short way.
  const Quaternion negated(-target.x, -target.y, -target.z, -target.w);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::Identity(), negated, 0.5f), Quaternion::Euler(0, 45, 0)));
  // Equal ends leave an angle of 0, whose sine the Slerp weights would divide by.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(target, target, 0.5f), target));
}

TEST(QuaternionTest, InverseAngleAndRotateTowards) {
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::Identity());
  // Turning a vector and turning it back must restore it, which also checks that * applies to
  // quaternions and vectors consistently.
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3)));
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
  EXPECT_EQ(Quaternion::Angle(q, q), 0.0f);
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 30),
                           Quaternion::Euler(0, 30, 0)));
  // A limit beyond the remaining 90 degrees stops at the target.
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 200),
                           Quaternion::Euler(0, 90, 0)));
}

TEST(QuaternionTest, EqualityIsApproximateAndSignSensitive) {
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  // The dot product of these two is cos(0.005 degrees), about 1 - 4e-9, which a float can't tell
  // from 1.
  EXPECT_EQ(q, Quaternion::Euler(10, 20, 30.01f));
  EXPECT_NE(q, Quaternion::Euler(10, 20, 31));
  // Negating all four components describes the same turn, but == calls it different while Angle
  // reads 0. SameRotation exists for comparisons where the sign doesn't matter.
  EXPECT_NE(q, Quaternion(-q.x, -q.y, -q.z, -q.w));
  EXPECT_EQ(Quaternion::Angle(q, Quaternion(-q.x, -q.y, -q.z, -q.w)), 0.0f);
  EXPECT_EQ(Quaternion::Normalize(Quaternion(0, 0, 0, 2)), Quaternion::Identity());
  // A zero quaternion can't be scaled to unit length; it becomes the identity.
  EXPECT_EQ(Quaternion::Normalize(Quaternion(0, 0, 0, 0)), Quaternion::Identity());
}

// [SECTION] Matrix4x4

TEST(Matrix4x4Test, StorageIsColumnMajor) {
  // Element (row, column) is stored at column * 4 + row, so the translation, column 3, fills
  // entries 12 to 14.
  const Matrix4x4 m = Matrix4x4::Translate({1, 2, 3});
  EXPECT_EQ(m(0, 3), 1.0f);
  EXPECT_EQ(m.Data()[12], 1.0f);
  EXPECT_EQ(m.Data()[13], 2.0f);
  EXPECT_EQ(m.Data()[14], 3.0f);
  EXPECT_EQ(m.m[3 * 4 + 1], m(1, 3));
  EXPECT_EQ(m.GetColumn(3), Vector4(1, 2, 3, 1));
  // The last entry is the x of the translation.
  EXPECT_EQ(m.GetRow(0), Vector4(1, 0, 0, 1));
  EXPECT_TRUE(Matrix4x4::Identity().IsIdentity());
  // A default matrix is all zeros, not the identity, so it can't be used as a neutral transform.
  EXPECT_EQ(Matrix4x4(), Matrix4x4::Zero());
}

TEST(Matrix4x4Test, TrsMultiplyPointScalesThenRotatesThenTranslates) {
  const Vector3 position(1, 2, 3);
  const Quaternion rotation = Quaternion::Euler(10, 20, 30);
  const Vector3 scale(2, 3, 4);
  const Matrix4x4 m = Matrix4x4::TRS(position, rotation, scale);
  const Vector3 points[] = {Vector3::Zero(), Vector3::One(), Vector3(-1, 0.5f, 2), Vector3(10, -20, 30)};
  for (const Vector3& p : points) {
    SCOPED_TRACE(::testing::PrintToString(p));
    const Vector3 byHand = position + rotation * Vector3::Scale(scale, p);
    // MultiplyPoint divides by w and MultiplyPoint3x4 doesn't; for a TRS matrix w is 1, so they
    // must agree.
    EXPECT_TRUE(Near(m.MultiplyPoint(p), byHand, 1e-4f));
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), byHand, 1e-4f));
    // A direction takes rotation and scale but not the position.
    EXPECT_TRUE(Near(m.MultiplyVector(p), rotation * Vector3::Scale(scale, p), 1e-4f));
    const Vector4 homogeneous = m * Vector4(p, 1);
    EXPECT_TRUE(Near(homogeneous.ToVector3(), byHand, 1e-4f));
    EXPECT_FLOAT_EQ(homogeneous.w, 1.0f);
  }
  // The rightmost factor acts first: scale, then rotation, then translation.
  EXPECT_EQ(m, Matrix4x4::Translate(position) * Matrix4x4::Rotate(rotation) * Matrix4x4::Scale(scale));
  // Euler(0, 90, 0) takes the local forward axis to world right.
  EXPECT_TRUE(Near(Matrix4x4::TRS({}, Quaternion::Euler(0, 90, 0), Vector3::One()).MultiplyVector(Vector3::Forward()),
                   Vector3::Right()));
}

TEST(Matrix4x4Test, TrsTimesInverseIsIdentity) {
  const Matrix4x4 m = Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler(30, 60, 90), {2, 0.5f, 3});
  EXPECT_EQ(m * m.Inverse(), Matrix4x4::Identity());
  EXPECT_EQ(m.Inverse() * m, Matrix4x4::Identity());
  EXPECT_TRUE(Near(m.Inverse().MultiplyPoint(m.MultiplyPoint({4, 5, 6})), Vector3(4, 5, 6), 1e-4f));
  // A scale of 0 on one axis can't be undone; the inverse of such a matrix is the zero matrix, so
  // callers get no exception.
  EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).Inverse(), Matrix4x4::Zero());
}

TEST(Matrix4x4Test, DeterminantAndTranspose) {
  EXPECT_FLOAT_EQ(Matrix4x4::Identity().Determinant(), 1.0f);
  // The determinant is the product of the scales, 2 * 3 * 4; rotation and translation don't change
  // it. The negative one below marks a mirrored transform.
  EXPECT_NEAR(Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4}).Determinant(), 24.0f, 1e-4f);
  EXPECT_NEAR(Matrix4x4::Scale({-1, 2, 3}).Determinant(), -6.0f, 1e-6f);
  const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(m.Transpose().GetColumn(i), m.GetRow(i));
  }
  EXPECT_EQ(m.Transpose().Transpose(), m);
  Matrix4x4 n = Matrix4x4::Identity();
  // Column 3 and row 0 share the element (0, 3). The row is written second, so its 7 replaces the
  // 4 and the position reads (7, 5, 6).
  n.SetColumn(3, {4, 5, 6, 1});
  n.SetRow(0, {1, 0, 0, 7});
  EXPECT_EQ(n.GetPosition(), Vector3(7, 5, 6));
  EXPECT_THROW(n.GetColumn(4), ArgumentOutOfRangeException);
}

TEST(Matrix4x4Test, ExtractsPositionRotationAndScale) {
  const Quaternion rotation = Quaternion::Euler(10, 20, 30);
  const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, rotation, {2, 3, 4});
  EXPECT_EQ(m.GetPosition(), Vector3(1, 2, 3));
  EXPECT_TRUE(SameRotation(m.Rotation(), rotation));
  EXPECT_TRUE(Near(m.LossyScale(), {2, 3, 4}, 1e-5f));
  // A mirrored matrix has a negative determinant, and a rotation can't express that. The sign has
  // to go into the scale, or the extracted rotation would be wrong.
  const Matrix4x4 mirrored = Matrix4x4::TRS({}, rotation, {-2, 3, 4});
  EXPECT_TRUE(Near(mirrored.LossyScale(), {-2, 3, 4}, 1e-5f));
  EXPECT_TRUE(SameRotation(mirrored.Rotation(), rotation));
}

TEST(Matrix4x4Test, PerspectiveMapsTheFrustumToOpenGlClipSpace) {
  const float zNear = 0.3f, zFar = 1000.0f, fov = 60.0f, aspect = 16.0f / 9.0f;
  const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
  // Half the height of the near plane: 0.3 * tan(30 degrees) is about 0.173, and times 16/9 about
  // 0.308 for the half width.
  const float halfHeight = zNear * std::tan(fov * 0.5f * Mathf::Deg2Rad);
  struct Case {
    Vector3 view, clip;
  };
  // View space looks along -Z, unlike the engine's forward, so points in front of the camera have
  // a negative z. Near maps to -1 and far to 1.
  const Case cases[] = {
      {{0, 0, -zNear}, {0, 0, -1}},
      {{0, 0, -zFar}, {0, 0, 1}},
      {{0, halfHeight, -zNear}, {0, 1, -1}},
      {{halfHeight * aspect, 0, -zNear}, {1, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.view));
    EXPECT_TRUE(Near(p.MultiplyPoint(c.view), c.clip, 1e-4f));
  }
  // With these two elements w becomes -z of the view point, which is 0.3 on the near plane.
  // Dividing by it produces the perspective.
  EXPECT_EQ(p(3, 2), -1.0f);
  EXPECT_EQ(p(3, 3), 0.0f);
}

TEST(Matrix4x4Test, OrthoMapsTheBoxToOpenGlClipSpace) {
  // Near and far are given as positive distances, though the points they stand for have a negative
  // z.
  const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -3, 3, 0.5f, 100);
  EXPECT_TRUE(Near(o.MultiplyPoint({-4, -3, -0.5f}), {-1, -1, -1}));
  EXPECT_TRUE(Near(o.MultiplyPoint({4, 3, -100}), {1, 1, 1}));
  // The middle of the depth range, (0.5 + 100) / 2 = 50.25, maps to 0. There is no perspective, so
  // the version without the divide is enough.
  EXPECT_TRUE(Near(o.MultiplyPoint3x4({0, 0, -50.25f}), {0, 0, 0}));
}

TEST(Matrix4x4Test, LookAtPlacesAnObjectFacingTheTarget) {
  // The matrix takes local space to world space: one unit ahead of the object at (1, 0, 0) is (1,
  // 0, 1). A view matrix would be the inverse of this.
  const Matrix4x4 m = Matrix4x4::LookAt({1, 0, 0}, {1, 0, 5}, Vector3::Up());
  EXPECT_TRUE(Near(m.MultiplyPoint({0, 0, 1}), {1, 0, 1}));
  const Matrix4x4 turned = Matrix4x4::LookAt({0, 0, 0}, {3, 0, 0}, Vector3::Up());
  EXPECT_TRUE(Near(turned.MultiplyVector(Vector3::Forward()), Vector3::Right()));
  EXPECT_TRUE(Near(turned.MultiplyVector(Vector3::Up()), Vector3::Up()));
}

// [SECTION] Color, Rect, Bounds

TEST(ColorTest, ConstantsAndArithmetic) {
  EXPECT_EQ(Color::Red(), Color(1, 0, 0, 1));
  // Not the pure (1, 1, 0): the components are 235/255 and 4/255, which the Color32 test below
  // relies on.
  EXPECT_EQ(Color::Yellow(), Color(1, 0.921568632f, 0.0156862754f, 1));
  EXPECT_EQ(Color::Clear().a, 0.0f);
  EXPECT_EQ(Color::Gray(), Color(0.5f, 0.5f, 0.5f));
  // Alpha is added like the other channels and nothing is clamped, hence 2.
  EXPECT_EQ(Color::Red() + Color::Green(), Color(1, 1, 0, 2));
  EXPECT_EQ(Color::White() * Color(0.5f, 0.25f, 1, 1), Color(0.5f, 0.25f, 1, 1));
  EXPECT_EQ(Color::White() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(Color::White() - Color::Red(), Color(0, 1, 1, 0));
  EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 3.0f), Color::White());
  // Alpha stays 1 because both ends have 1; the other channels run past the end.
  EXPECT_EQ(Color::LerpUnclamped(Color::Black(), Color::White(), 2.0f), Color(2, 2, 2, 1));
}

TEST(ColorTest, Color32ConversionsClampAndRoundHalvesToEven) {
  struct Case {
    float component;
    int expected;
  };
  // 0.5 * 255 = 127.5 goes to the even 128, and 0.998 * 255 = 254.49 to 254. Values outside 0 to 1
  // are clamped instead of wrapping around the byte.
  const Case cases[] = {{0.0f, 0}, {1.0f, 255}, {0.5f, 128}, {0.2f, 51}, {-0.2f, 0}, {1.2f, 255}, {0.998f, 254}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    EXPECT_EQ(Color32(Color(c.component, 0, 0, 1)).r, c.expected);
  }
  EXPECT_EQ(Color32(Color::Yellow()), Color32(255, 235, 4, 255));
  EXPECT_EQ(Color32(51, 0, 255, 128).ToColor(), Color(0.2f, 0, 1, 128.0f / 255.0f));
  EXPECT_EQ(static_cast<Color>(Color32(255, 255, 255, 255)), Color::White());
  // Lerp drops the fraction, 127.5 to 127, where the conversion from Color rounds it to 128.
  EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 100, 10, 255), 0.5f), Color32(127, 50, 5, 127));
}

TEST(ColorTest, HsvRoundTrips) {
  struct Case {
    Color rgb;
    float h, s, v;
  };
  // Hue is a fraction of the circle, so magenta at 300 degrees is 5/6. Gray has no hue and black
  // no saturation either; both read as 0.
  const Case cases[] = {
      {Color::Red(), 0, 1, 1},           {Color::Green(), 1.0f / 3.0f, 1, 1}, {Color::Blue(), 2.0f / 3.0f, 1, 1},
      {Color(0, 0.5f, 0.5f), 0.5f, 1, 0.5f}, {Color::Gray(), 0, 0, 0.5f},      {Color::Black(), 0, 0, 0},
      {Color::Magenta(), 5.0f / 6.0f, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.rgb));
    // Start outside the valid range so that an output left unset fails the check.
    float h = -1, s = -1, v = -1;
    Color::RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-6f);
    EXPECT_NEAR(s, c.s, 1e-6f);
    EXPECT_NEAR(v, c.v, 1e-6f);
    EXPECT_EQ(Color::HSVToRGB(c.h, c.s, c.v), c.rgb);
  }
}

TEST(RectTest, EdgesContainsAndOverlaps) {
  const Rect r(1, 2, 4, 6);
  EXPECT_EQ(r.XMax(), 5.0f);
  EXPECT_EQ(r.YMax(), 8.0f);
  EXPECT_EQ(r.Center(), Vector2(3, 5));
  EXPECT_EQ(r.Size(), Vector2(4, 6));
  EXPECT_EQ(r.Position(), Vector2(1, 2));
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 5, 8), r);
  struct Case {
    Vector2 point;
    bool inside;
  };
  // The lower edges belong to the rectangle and the upper ones don't: (1, 2) is inside, while x =
  // 5 and y = 8 are outside.
  const Case cases[] = {{{1, 2}, true}, {{3, 5}, true}, {{5, 5}, false}, {{3, 8}, false}, {{0.9f, 5}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.point));
    EXPECT_EQ(r.Contains(c.point), c.inside);
  }
  EXPECT_TRUE(r.Overlaps(Rect(4, 7, 2, 2)));
  EXPECT_FALSE(r.Overlaps(Rect(5, 2, 2, 2)));  // touching edges do not overlap
  // Negative sizes describe the area from (4, 7) to (6, 9), the same as in the first check. It
  // counts only when inverted rectangles are allowed; otherwise its start at x = 6 lies beyond the
  // edge at 5.
  EXPECT_TRUE(r.Overlaps(Rect(6, 9, -2, -2), true));
  EXPECT_FALSE(r.Overlaps(Rect(6, 9, -2, -2)));
  Rect moved = r;
  // Moves the left edge only: the right edge stays at 5, so the width grows from 4 to 5.
  moved.SetXMin(0);
  EXPECT_EQ(moved, Rect(0, 2, 5, 6));
}

TEST(BoundsTest, CornersEncapsulateAndQueries) {
  // The constructor takes the full size but the stored extents are half of it, so min and max are
  // the centre minus and plus (1, 2, 3).
  Bounds b({0, 1, 0}, {2, 4, 6});
  EXPECT_EQ(b.extents, Vector3(1, 2, 3));
  EXPECT_EQ(b.Min(), Vector3(-1, -1, -3));
  EXPECT_EQ(b.Max(), Vector3(1, 3, 3));
  EXPECT_EQ(b.Size(), Vector3(2, 4, 6));
  EXPECT_TRUE(b.Contains({1, 3, 3}));  // faces included
  EXPECT_FALSE(b.Contains({1.1f, 0, 0}));
  // This box spans x from 1 to 3 and meets the face at 1. Unlike Rect::Overlaps, touching is
  // enough.
  EXPECT_TRUE(b.Intersects(Bounds({2, 1, 0}, {2, 2, 2})));  // touching counts
  EXPECT_FALSE(b.Intersects(Bounds({3.5f, 1, 0}, {2, 2, 2})));
  EXPECT_EQ(b.ClosestPoint({5, 0, 0}), Vector3(1, 0, 0));
  EXPECT_EQ(b.ClosestPoint({0.5f, 0, 0}), Vector3(0.5f, 0, 0));
  // Measured from the nearest point (1, 3, 0): 3 in x and 4 in y. Points inside have a distance of
  // 0.
  EXPECT_FLOAT_EQ(b.SqrDistance({4, 7, 0}), 9.0f + 16.0f);
  EXPECT_EQ(b.SqrDistance({0, 0, 0}), 0.0f);

  b.Encapsulate(Vector3(5, 0, 0));
  EXPECT_EQ(b.Min(), Vector3(-1, -1, -3));
  EXPECT_EQ(b.Max(), Vector3(5, 3, 3));
  // The whole box is taken in, not just its centre: 10 plus half the size gives 11.
  b.Encapsulate(Bounds({0, 0, 10}, {2, 2, 2}));
  EXPECT_EQ(b.Max(), Vector3(5, 3, 11));
  // The amount is added to the size, so each face moves by half of it: 11 becomes 12.
  b.Expand(2);
  EXPECT_EQ(b.Max(), Vector3(6, 4, 12));
  // Takes two corners, not a centre and a size, and replaces the grown box completely.
  b.SetMinMax({0, 0, 0}, {2, 2, 2});
  EXPECT_EQ(b.center, Vector3(1, 1, 1));
}

// [SECTION] AnimationCurve

TEST(AnimationCurveTest, LinearInterpolatesAndClampsOutside) {
  const AnimationCurve curve = AnimationCurve::Linear(0, 0, 2, 10);
  struct Case {
    float time, value;
  };
  // Before the first key and after the last one the end values are held, not extrapolated.
  const Case cases[] = {{-1, 0}, {0, 0}, {0.5f, 2.5f}, {1, 5}, {1.5f, 7.5f}, {2, 10}, {3, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-5f);
  }
  EXPECT_EQ(curve.Length(), 2);
}

TEST(AnimationCurveTest, HermiteScalesTangentsBySegmentLength) {
  // Slope 2 leaving (0, 0), slope -1 arriving at (2, 1); values worked out from the Hermite basis.
  const AnimationCurve curve({Keyframe{0, 0, 0, 2}, Keyframe{2, 1, -1, 0}});
  struct Case {
    float time, value;
  };
  // At time 1, halfway, the tangents times the segment length 2 are 4 and -2: 0.125 * 4 + 0.5 * 1
  // - 0.125 * -2 = 1.25. At time 0.5 the parts are 0.5625 + 0.15625 + 0.09375 = 0.8125.
  const Case cases[] = {{-5, 0}, {0, 0}, {0.5f, 0.8125f}, {1, 1.25f}, {2, 1}, {7, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-5f);
  }
  // The tangents are the curve's slopes at the keys.
  EXPECT_NEAR((curve.Evaluate(0.001f) - curve.Evaluate(0)) / 0.001f, 2.0f, 0.01f);
  // Measured from the left because the curve is flat after its last key. Without the scaling by
  // segment length the slope would be only half as steep.
  EXPECT_NEAR((curve.Evaluate(2) - curve.Evaluate(1.999f)) / 0.001f, -1.0f, 0.01f);
}

TEST(AnimationCurveTest, EaseInOutConstantAndDegenerateCurves) {
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
  // With flat tangents the curve is 3t^2 - 2t^3, which gives 0.15625 at 0.25, the same as
  // Mathf::SmoothStep.
  EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);
  EXPECT_NEAR(AnimationCurve::EaseInOut(1, 10, 3, 20).Evaluate(2), 15.0f, 1e-5f);
  EXPECT_EQ(AnimationCurve::Constant(0, 1, 3).Evaluate(0.7f), 3.0f);
  // A curve without keys evaluates to 0; one with a single key has that key's value at every time.
  EXPECT_EQ(AnimationCurve().Evaluate(1), 0.0f);
  EXPECT_EQ(AnimationCurve({Keyframe{1, 4}}).Evaluate(-3), 4.0f);
  EXPECT_EQ(AnimationCurve({Keyframe{1, 4}}).Evaluate(9), 4.0f);
  // Both ends share the time 1, so a slope would divide by zero; a single key is kept instead.
  EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 5).Length(), 1);
  // An infinite tangent holds the left value (a step).
  const AnimationCurve step({Keyframe{0, 1, 0, Mathf::Infinity}, Keyframe{1, 2, 0, 0}});
  // Using the infinite tangent in the formula would give infinity or NaN. The old value holds
  // right up to the next key, which then applies at its own time.
  EXPECT_EQ(step.Evaluate(0.9f), 1.0f);
  EXPECT_EQ(step.Evaluate(1), 2.0f);
}

TEST(AnimationCurveTest, KeysStaySortedByTime) {
  // Given out of order on purpose: the constructor has to sort them, since evaluation looks for
  // neighbouring keys by time.
  AnimationCurve curve({Keyframe{2, 20}, Keyframe{0, 0}});
  EXPECT_EQ(curve.Keys()[0].time, 0.0f);
  EXPECT_EQ(curve.AddKey(Keyframe{1, 10}), 1);
  // A time that is already taken is refused with -1, and the existing key keeps its value of 10.
  EXPECT_EQ(curve.AddKey(Keyframe{1, 99}), -1);
  EXPECT_EQ(curve.Length(), 3);
  EXPECT_EQ(curve.Keys()[1].value, 10.0f);
  curve.RemoveKey(1);
  EXPECT_EQ(curve.Length(), 2);
  // A missing index throws, unlike the refused key above, which is reported by the return value.
  EXPECT_THROW(curve.RemoveKey(5), ArgumentOutOfRangeException);
  // AddKey(time, value) gives the new key the average slope to its neighbours.
  AnimationCurve smooth = AnimationCurve::Linear(0, 0, 2, 2);
  EXPECT_EQ(smooth.AddKey(1, 5), 1);
  // The slope is 5 from (0, 0) to the new key and -3 from there to (2, 2), so the average is 1.
  // Using it on both sides leaves no corner at the key.
  EXPECT_FLOAT_EQ(smooth.Keys()[1].inTangent, 0.5f * 5.0f + 0.5f * -3.0f);
  EXPECT_FLOAT_EQ(smooth.Keys()[1].outTangent, smooth.Keys()[1].inTangent);
  EXPECT_EQ(smooth.Evaluate(1), 5.0f);
}

}  // namespace
}  // namespace engine
