// Waits and timers count from the frame after the call, wherever in the frame they are called:
// a script's FixedUpdate or Update, or a continuation at Initialization or FixedUpdate timing.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/rx/Rx.h"
#include "engine/task/Tasks.h"
#include "engine/testing/TestWorld.h"

using engine::PlayerLoopTiming;
using engine::Task;
namespace Time = engine::Time;
using engine::testing::TestWorld;

namespace {

enum class Site { FixedUpdateScript, UpdateScript, InitializationContinuation, FixedUpdateContinuation };

// Calls `start` once, from its FixedUpdate or its Update.
class Caller : public engine::MonoBehaviour {
 public:
  Site site = Site::UpdateScript;
  std::function<void()> start;
  void FixedUpdate() override {
    if (site == Site::FixedUpdateScript) Run();
  }
  void Update() override {
    if (site == Site::UpdateScript) Run();
  }
  void Run() {
    if (start) std::exchange(start, nullptr)();
  }
};

Task<> CallAt(PlayerLoopTiming timing, std::function<void()> start) {
  co_await engine::NextFrame(timing);
  start();
}

Task<> NoteEnd(Task<> wait, int* endFrame) {
  co_await std::move(wait);
  *endFrame = Time::FrameCount();
}

struct WaitCase {
  const char* name;
  // Starts the wait; it sets *endFrame to the frame it completes in.
  std::function<void(int* endFrame, std::vector<engine::rx::DisposablePtr>& keep)> start;
  int framesAfterCall;  // at 60 frames a second
};

TEST(WaitStartTest, WaitsCountFromTheFrameAfterTheCallWhereverTheyAreCalledFrom) {
  const std::vector<WaitCase> waits = {
      {"Delay 0.001", [](int* end, auto&) { NoteEnd(engine::Delay(0.001f), end).Forget(); }, 1},
      {"Delay 0.1", [](int* end, auto&) { NoteEnd(engine::Delay(0.1f), end).Forget(); }, 6},
      {"Delay 0.1 unscaled", [](int* end, auto&) { NoteEnd(engine::Delay(0.1f, true), end).Forget(); }, 6},
      // Their predicates end the wait at the first evaluation.
      {"WaitUntil", [](int* end, auto&) { NoteEnd(engine::WaitUntil([] { return true; }), end).Forget(); }, 1},
      {"WaitWhile", [](int* end, auto&) { NoteEnd(engine::WaitWhile([] { return false; }), end).Forget(); }, 1},
      {"DelayFrame 1", [](int* end, auto&) { NoteEnd(engine::DelayFrame(1), end).Forget(); }, 1},
      {"rx Timer 0.1",
       [](int* end, auto& keep) {
         keep.push_back(engine::rx::Timer(0.1f).Subscribe([end](const long&) { *end = Time::FrameCount(); }));
       },
       6},
  };
  const std::vector<std::pair<const char*, Site>> sites = {
      {"FixedUpdate", Site::FixedUpdateScript},
      {"Update", Site::UpdateScript},
      {"Initialization continuation", Site::InitializationContinuation},
      {"FixedUpdate continuation", Site::FixedUpdateContinuation},
  };
  for (const WaitCase& w : waits) {
    for (const auto& [siteName, site] : sites) {
      SCOPED_TRACE(std::string(w.name) + " from " + siteName);
      TestWorld world;
      world.Step(3);  // past the first frames, so every frame has a fixed step or not by the clock alone
      int callFrame = -1, endFrame = -1;
      std::vector<engine::rx::DisposablePtr> keep;
      auto start = [&] {
        callFrame = Time::FrameCount();
        w.start(&endFrame, keep);
      };
      if (site == Site::InitializationContinuation) {
        CallAt(PlayerLoopTiming::Initialization, start).Forget();
      } else if (site == Site::FixedUpdateContinuation) {
        CallAt(PlayerLoopTiming::FixedUpdate, start).Forget();
      } else {
        auto* caller = engine::GameObject::Create("caller")->AddComponent<Caller>();
        caller->site = site;
        caller->start = start;
      }
      ASSERT_TRUE(world.StepUntil([&] { return endFrame >= 0; }, 30));
      EXPECT_EQ(endFrame - callFrame, w.framesAfterCall);
    }
  }
}

}  // namespace
