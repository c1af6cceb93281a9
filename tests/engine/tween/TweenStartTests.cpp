// A tween counts from the frame after the one it is bound in, wherever in that frame it is bound.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/task/Tasks.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/Tween.h"

using engine::PlayerLoopTiming;
using engine::Task;
namespace Time = engine::Time;
namespace Tween = engine::Tween;
using engine::testing::TestWorld;

namespace {

// Runs start once from whichever of its two callbacks fromFixedUpdate selects, so that the tween
// is bound inside a behaviour callback. CallAt covers the sites reached from a resumed coroutine
// instead.
class Caller : public engine::MonoBehaviour {
 public:
  bool fromFixedUpdate = false;
  std::function<void()> start;
  void FixedUpdate() override {
    // std::exchange empties start before the call, so later callbacks do nothing and the tween is
    // bound once.
    if (fromFixedUpdate && start) std::exchange(start, nullptr)();
  }
  void Update() override {
    if (!fromFixedUpdate && start) std::exchange(start, nullptr)();
  }
};

// Taking start by value keeps a copy in the coroutine frame, which has to last across the
// suspension.
Task<> CallAt(PlayerLoopTiming timing, std::function<void()> start) {
  co_await engine::NextFrame(timing);
  start();
}

TEST(TweenStartTest, ATenthOfASecondEndsSixFramesAfterItIsBoundWhereverItIsBound) {
  enum class Site { FixedUpdate, Update, Initialization, FixedContinuation, UpdateContinuation };
  const std::vector<std::pair<const char*, Site>> sites = {
      {"FixedUpdate", Site::FixedUpdate},
      {"Update", Site::Update},
      {"Initialization continuation", Site::Initialization},
      {"FixedUpdate continuation", Site::FixedContinuation},
      {"Update continuation (before the tween pass)", Site::UpdateContinuation},
  };
  for (const auto& [name, site] : sites) {
    SCOPED_TRACE(name);
    TestWorld world;
    world.Step(3);
    int bound = -1, ended = -1;
    auto start = [&] {
      bound = Time::FrameCount();
      Tween::Create(0.0f, 1.0f, 0.1f).Bind([&](const float& v) {
        // Bind reports the start value 0 at once, so only the exact end value 1 may record the
        // end.
        if (v == 1.0f) ended = Time::FrameCount();
      });
    };
    switch (site) {
      case Site::FixedUpdate:
      case Site::Update: {
        auto* caller = engine::GameObject::Create("caller")->AddComponent<Caller>();
        caller->fromFixedUpdate = site == Site::FixedUpdate;
        caller->start = start;
        break;
      }
      case Site::Initialization: CallAt(PlayerLoopTiming::Initialization, start).Forget(); break;
      case Site::FixedContinuation: CallAt(PlayerLoopTiming::FixedUpdate, start).Forget(); break;
      case Site::UpdateContinuation: CallAt(PlayerLoopTiming::Update, start).Forget(); break;
    }
    // The limit of 30 frames makes a tween that never ends fail here instead of looping forever.
    ASSERT_TRUE(world.StepUntil([&] { return ended >= 0; }, 30));
    // 0.1 s at 1/60 s per frame is 6 frames. Counting the binding frame as well would give 5.
    EXPECT_EQ(ended - bound, 6);
  }
}

}  // namespace
