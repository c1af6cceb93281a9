// The player loop's phase lists while they run.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/PlayerLoop.h"

namespace {

TEST(PlayerLoopTest, WorkAddedWhileAPhaseRunsNeverRepeatsTheRunningEntry) {
  engine::PlayerLoop loop;
  std::vector<int> calls;
  bool added = false;
  loop.Add(engine::LoopPhase::Update, 200, [&] {
    calls.push_back(200);
    if (!added) {
      added = true;
      loop.Add(engine::LoopPhase::Update, 0, [&] { calls.push_back(0); });    // in front: next run
      loop.Add(engine::LoopPhase::Update, 300, [&] { calls.push_back(300); });  // behind: this run
    }
  });
  loop.Run(engine::LoopPhase::Update);
  EXPECT_EQ(calls, (std::vector<int>{200, 300}));
  calls.clear();
  loop.Run(engine::LoopPhase::Update);
  EXPECT_EQ(calls, (std::vector<int>{0, 200, 300}));
}

}  // namespace
