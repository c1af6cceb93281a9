#include <gtest/gtest.h>

#include "engine/app/FramePacer.h"

namespace engine {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

TEST(FramePacerTest, HoldsASteadyCadenceAndRestartsAfterAStall) {
  // Target 50 fps: a 20 ms period. Each row: when the frame ended (ms from the start), when the next
  // one should begin.
  struct Step {
    int endedMs;
    int nextMs;
  };
  const Step steps[] = {
      {0, 20},   // first frame: one period from now
      {25, 40},  // early: wait for the next whole period
      {43, 60},  // a little late: the cadence holds, no drift
      {90, 90},  // a stall longer than a period: start now, no burst of catch-up frames
      {95, 110},
  };
  FramePacer pacer;
  const Clock::time_point t0{};
  for (const Step& s : steps) {
    EXPECT_EQ(pacer.NextFrameStart(t0 + milliseconds(s.endedMs), 50), t0 + milliseconds(s.nextMs)) << s.endedMs;
  }
}

TEST(FramePacerTest, NoTargetRunsAsFastAsPossibleAndResetForgetsTheCadence) {
  FramePacer pacer;
  const Clock::time_point t0{};
  EXPECT_EQ(pacer.NextFrameStart(t0 + milliseconds(7), -1), t0 + milliseconds(7));
  EXPECT_EQ(pacer.NextFrameStart(t0 + milliseconds(7), 0), t0 + milliseconds(7));
  EXPECT_EQ(pacer.NextFrameStart(t0, 100), t0 + milliseconds(10));
  pacer.Reset();
  EXPECT_EQ(pacer.NextFrameStart(t0 + milliseconds(500), 100), t0 + milliseconds(510));
}

}  // namespace
}  // namespace engine
