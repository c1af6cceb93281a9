// The step sequencer: per-frame chaining of steps, the wait clock, pausing, rewinding appends, slot
// reuse, owner-bound removal and the error paths.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "game/framework/Sequencer.h"

using engine::LogType;
using engine::testing::TestWorld;
using game::SequenceHandle;
using game::Sequencer;
using game::SequenceRunner;

namespace {

// The state handed to every step: records "<frame> <what>".
struct Script {
  // Tests compare the whole list, so an extra, missing or reordered entry fails them just as a
  // wrong frame number does.
  std::vector<std::string> log;
  bool ready = false;
  // Lets a step reach the sequence that is running it. It must be set before AppendToSelf runs,
  // and the handle must outlive the steps.
  SequenceHandle* self = nullptr;
  // Limits how often AppendToSelf really appends, since each append rewinds the sequence and would
  // bring the step round again.
  int appendsLeft = 0;

  void Note(const std::string& what) { log.push_back(std::to_string(engine::Time::FrameCount()) + " " + what); }
  // std::to_string prints six decimals and the first four characters are kept, so 0.25 becomes
  // "0.250000" and is logged as "p0.25". Further digits are cut, not rounded.
  static void Progress(Script* s, float p) { s->Note("p" + std::to_string(p).substr(0, 4)); }
  static void Called(Script* s) { s->Note("call"); }
  // Logs before it answers, so a refused ask shows up in the log as well.
  static bool IsReady(Script* s) {
    s->Note("ask");
    return s->ready;
  }
  // Starts a separate sequence while the runner is in the middle of its update.
  static void MakeAnother(Script* s) {
    s->Note("make");
    Sequencer::Call(s, &Script::Called);
  }
  static void AppendToSelf(Script* s) {
    s->Note("append");
    // The decrement happens on each call: with 1 left the first call appends, and the second finds
    // 0 and only logs.
    if (s->appendsLeft-- > 0) s->self->AppendCallback(s, &Script::Called);
  }
  static void Fail(Script* s) {
    s->Note("fail");
    throw std::runtime_error("step failed");
  }
};

// Adds no behaviour; the sequences bound to it use only its lifetime.
class Owner : public engine::MonoBehaviour {};

using Log = std::vector<std::string>;

class SequencerTest : public ::testing::Test {
 protected:
  // Each step advances the clock by a quarter second, which a float holds exactly, so elapsed
  // times and logged progress come out without rounding error.
  SequencerTest() : world(0.25f) {}
  // Valid only during play, because Instance is null outside it.
  SequenceRunner& Runner() { return *SequenceRunner::Instance(); }
  TestWorld world;
  Script script;
};

TEST_F(SequencerTest, HandlesCountFromOne) {
  SequenceHandle handle;
  // An Id is the slot index plus one, which is why other tests pass Id - 1 to SequenceOf.
  EXPECT_EQ(Sequencer::Start(handle, nullptr).Id, 1);
  EXPECT_EQ(handle.Id, 1);
  EXPECT_EQ(Sequencer::Delay(1).Id, 2);
  EXPECT_TRUE(SequenceHandle{}.IsNone());
  // Appending to a none handle does not create a sequence; the result is none again.
  EXPECT_TRUE(SequenceHandle{}.AppendDelay(1).IsNone());
}

TEST_F(SequencerTest, WaitReportsProgressAndTheNextStepRunsInTheFrameItEnds) {
  Sequencer::Wait(&script, 1.0f, &Script::Progress).AppendCallback(&script, &Script::Called);
  world.Step(5);
  // Each tick reports the time so far and then adds the frame. Frame 4 reports 0.75, reaches 1.00,
  // reports that too and goes straight on to the callback.
  EXPECT_EQ(script.log, (Log{"1 p0.00", "2 p0.25", "3 p0.50", "4 p0.75", "4 p1.00", "4 call"}));
}

TEST_F(SequencerTest, AWaitEnteredInTheFrameThePreviousOneEndedCountsThatFrame) {
  Sequencer::Delay(0.3f).AppendCallback(&script, &Script::Called).AppendDelay(0.3f).AppendCallback(&script, &Script::Called);
  world.Step(4);
  // The first delay stands at 0.25 after frame 1 and 0.5 after frame 2, so it ends there. The
  // second already counts frame 2 as 0.25 and passes 0.3 in frame 3; without that it would end in
  // frame 4.
  EXPECT_EQ(script.log, (Log{"2 call", "3 call"}));
}

TEST_F(SequencerTest, CallbacksAndTruePredicatesChainWithinOneFrame) {
  script.ready = true;
  const SequenceHandle h =
      Sequencer::Call(&script, &Script::Called).AppendWaitUntil(&script, &Script::IsReady).AppendCallback(&script, &Script::Called);
  world.Step(2);
  EXPECT_EQ(script.log, (Log{"1 call", "1 ask", "1 call"}));
  // A finished sequence goes idle but can still be reached through its slot, and the second frame
  // runs nothing.
  EXPECT_EQ(Runner().SequenceOf(h.Id - 1).Cursor(), game::Sequence::Idle);
}

TEST_F(SequencerTest, WaitUntilAsksOncePerFrameUntilItHolds) {
  Sequencer::WaitUntil(&script, &Script::IsReady).AppendCallback(&script, &Script::Called);
  world.Step(2);
  script.ready = true;
  world.Step(2);
  // The predicate turns true between frames 2 and 3, so frame 3 asks once more and goes on; frame
  // 4 has nothing left to run.
  EXPECT_EQ(script.log, (Log{"1 ask", "2 ask", "3 ask", "3 call"}));
}

TEST_F(SequencerTest, PausedWaitKeepsItsElapsedTime) {
  const SequenceHandle h = Sequencer::Wait(&script, 1.0f, &Script::Progress);
  world.Step(2);
  h.SetPaused(true);
  world.Step(3);
  // Two frames of 0.25 make 0.5, and the three paused frames add nothing, so frame 6 resumes by
  // reporting 0.50.
  EXPECT_FLOAT_EQ(Runner().SequenceOf(h.Id - 1).Elapsed(), 0.5f);
  h.SetPaused(false);
  world.Step(2);
  EXPECT_EQ(script.log, (Log{"1 p0.00", "2 p0.25", "6 p0.50", "7 p0.75", "7 p1.00"}));
}

TEST_F(SequencerTest, AppendingToAFinishedSequenceRunsItAgainFromTheFirstStep) {
  const SequenceHandle h = Sequencer::Call(&script, &Script::Called);
  world.Step(2);
  h.AppendWaitUntil(&script, &Script::IsReady);
  script.ready = true;
  world.Step();
  // The append rewinds to the first step, so "call" is logged again in frame 3 before the new
  // predicate is asked.
  EXPECT_EQ(script.log, (Log{"1 call", "3 call", "3 ask"}));
}

TEST_F(SequencerTest, ANinthStepIsRefusedAndTheEightRunAgain) {
  SequenceHandle h;
  Sequencer::Start(h, nullptr);
  for (int i = 0; i < 8; ++i) h.AppendCallback(&script, &Script::Called);
  world.Step();
  EXPECT_EQ(script.log.size(), 8u);
  // The refused append still rewinds the sequence: the eight existing steps run once more and the
  // log grows from 8 to 16.
  EXPECT_THROW(h.AppendCallback(&script, &Script::Called), engine::ArgumentOutOfRangeException);
  EXPECT_EQ(Runner().SequenceOf(h.Id - 1).StepCount(), 8);
  world.Step();
  EXPECT_EQ(script.log.size(), 16u);
}

TEST_F(SequencerTest, KillingASequenceWithoutStepsLogsAndKeepsTheSlot) {
  SequenceHandle empty;
  Sequencer::Start(empty, nullptr);
  empty.Kill();
  EXPECT_EQ(world.CountLogs(LogType::Error), 1);
  EXPECT_EQ(Runner().LiveCount(), 1);

  SequenceHandle killed = Sequencer::Delay(1);
  killed.Kill();
  // The delay has a step, so this kill frees its slot without an error; only the empty sequence is
  // still live.
  EXPECT_EQ(Runner().LiveCount(), 1);
  killed.KillAndClear();  // already freed: the same error, and the handle is cleared
  EXPECT_EQ(world.CountLogs(LogType::Error), 2);
  EXPECT_TRUE(killed.IsNone());
  EXPECT_EQ(Runner().LiveCount(), 1);
}

TEST_F(SequencerTest, AKilledSlotIsReusedWithItsParkedSequence) {
  const SequenceHandle s0 = Sequencer::Delay(5), s1 = Sequencer::Delay(5), s2 = Sequencer::Delay(5);
  // Ids 1, 2 and 3 sit in slots 0, 1 and 2, so this is the sequence object of s1.
  const game::Sequence* parked = &Runner().SequenceOf(1);
  s1.Kill();
  EXPECT_EQ(Runner().LiveCount(), 2);
  EXPECT_EQ(Runner().DenseIndexOf(2), 1);  // the last live sequence fills the gap
  // The freed object is kept just behind the two live ones, at dense index 2, ready for the next
  // start.
  EXPECT_EQ(&Runner().SequenceAt(2), parked);
  const SequenceHandle reused = Sequencer::Delay(5);
  EXPECT_EQ(reused.Id, 2);
  // The slot is the same but its place in the update order is not: slot 1 comes back at index 2,
  // behind slot 2, which had moved to index 1.
  EXPECT_EQ(Runner().DenseIndexOf(1), 2);
  EXPECT_EQ(&Runner().SequenceOf(1), parked);
  EXPECT_EQ(Runner().SlotCount(), 3);
  (void)s0;
  (void)s2;
}

TEST_F(SequencerTest, AStaleHandleReachesOnlyTheParkedSequenceAndCannotFreeItTwice) {
  const SequenceHandle live = Sequencer::Delay(5);
  const SequenceHandle stale = Sequencer::Delay(5);
  stale.Kill();
  stale.AppendCallback(&script, &Script::Called);  // fills the parked object, which no update reaches
  world.Step(2);
  EXPECT_TRUE(script.log.empty());
  // The parked sequence has a step again after the append above, so a check for missing steps
  // alone would let this second kill through.
  stale.Kill();
  EXPECT_EQ(world.CountLogs(LogType::Error), 1);
  EXPECT_EQ(Runner().LiveCount(), 1);
  const SequenceHandle reuser = Sequencer::Delay(1);
  EXPECT_EQ(reuser.Id, stale.Id);
  stale.SetPaused(true);  // a kept handle acts on whichever sequence took its slot
  EXPECT_TRUE(Runner().SequenceOf(reuser.Id - 1).IsPaused());
  // The freed slot was handed out once, to the reuser. Had the second kill released it again, Id 2
  // would come back here while still in use.
  EXPECT_EQ(Sequencer::Delay(1).Id, 3);
  (void)live;
}

TEST_F(SequencerTest, AnOwnedSequenceEndsWithItsOwner) {
  auto* owner = engine::GameObject::Create("owner")->AddComponent<Owner>();
  SequenceHandle owned;
  Sequencer::Start(owned, owner).AppendWaitUntil(&script, &Script::IsReady);
  const SequenceHandle unowned = Sequencer::WaitUntil(&script, &Script::IsReady);
  world.Step();
  // Destroy is deferred to the end of the frame, so both sequences still ask in frame 2.
  engine::Object::Destroy(owner->GetGameObject());
  world.Step(3);  // destroyed at the end of frame 2; frame 3 removes it before it asks again
  // The unowned sequence moved into the freed position waits for frame 4.
  EXPECT_EQ(script.log, (Log{"1 ask", "1 ask", "2 ask", "2 ask", "4 ask"}));
  EXPECT_EQ(Runner().LiveCount(), 1);
  EXPECT_EQ(Runner().DenseIndexOf(unowned.Id - 1), 0);
}

TEST_F(SequencerTest, AnOwnedSequenceWithoutStepsIsFreedQuietlyWithItsOwner) {
  auto* owner = engine::GameObject::Create("owner")->AddComponent<Owner>();
  SequenceHandle owned;
  Sequencer::Start(owned, owner);
  engine::Object::DestroyImmediate(owner->GetGameObject());
  world.Step(3);
  EXPECT_EQ(Runner().LiveCount(), 0);
  // Killing an empty sequence by hand logs an error, but removal through its owner must not.
  EXPECT_EQ(world.CountLogs(LogType::Error), 0);
}

TEST_F(SequencerTest, StartOnAHandleInUseResetsItAndKeepsTheSlot) {
  SequenceHandle h = Sequencer::WaitUntil(&script, &Script::IsReady);
  world.Step();
  Sequencer::Start(h, nullptr).AppendCallback(&script, &Script::Called);
  EXPECT_EQ(h.Id, 1);
  world.Step();
  // Start drops the old steps: the predicate is not asked in frame 2, only the new callback runs.
  EXPECT_EQ(script.log, (Log{"1 ask", "2 call"}));
}

TEST_F(SequencerTest, ASequenceMadeByAStepRunsInTheSameFrame) {
  Sequencer::Call(&script, &Script::MakeAnother);
  world.Step();
  // The new sequence joins behind the running one, and the same update pass still reaches it.
  EXPECT_EQ(script.log, (Log{"1 make", "1 call"}));
}

// A step that appends to its own sequence rewinds it: the sequence stops for the frame and runs
// again from its first step in the next one.
TEST_F(SequencerTest, AStepAppendingToItsOwnSequenceRestartsItNextFrame) {
  SequenceHandle h;
  script.self = &h;
  script.appendsLeft = 1;
  Sequencer::Start(h, nullptr).AppendCallback(&script, &Script::Called).AppendCallback(&script, &Script::AppendToSelf);
  world.Step(3);
  // In frame 1 the append adds a third step and rewinds, so that step waits. Frame 2 runs all
  // three, appending nothing this time, and frame 3 finds the sequence idle.
  EXPECT_EQ(script.log, (Log{"1 call", "1 append", "2 call", "2 append", "2 call"}));
  EXPECT_EQ(Runner().SequenceOf(h.Id - 1).Cursor(), game::Sequence::Idle);
}

TEST_F(SequencerTest, AFailingStepStopsTheFrameAndRunsAgainNextFrame) {
  Sequencer::Call(&script, &Script::Fail);
  Sequencer::Call(&script, &Script::Called);
  world.Step();
  // The sequence made second comes later in the update, so the exception keeps it from running.
  // The failed step stays current, which blocks the second sequence again in frame 2.
  EXPECT_EQ(script.log, (Log{"1 fail"}));
  EXPECT_EQ(world.CountLogs(LogType::Exception), 1);
  world.Step();
  EXPECT_EQ(script.log, (Log{"1 fail", "2 fail"}));
}

TEST_F(SequencerTest, ZeroDurationReportsBothEndsInItsFirstTick) {
  Sequencer::Wait(&script, 0.0f, &Script::Progress).AppendCallback(&script, &Script::Called);
  world.Step();
  // With no duration there is no fraction to compute, yet a progress callback can still count on
  // seeing both 0 and 1.
  EXPECT_EQ(script.log, (Log{"1 p0.00", "1 p1.00", "1 call"}));
}

TEST_F(SequencerTest, NegativeSlotsWarn) {
  SequenceHandle bad{-4};
  EXPECT_THROW(Sequencer::Start(bad, nullptr), engine::ArgumentOutOfRangeException);
  bad.Kill();
  // The two calls leave two warnings between them; Start also throws, while Kill just returns.
  EXPECT_EQ(world.CountLogs(LogType::Warning), 2);
}

TEST(SequencerOutsidePlay, KillIsInertAndTheRestThrow) {
  ASSERT_FALSE(engine::Application::IsPlaying());
  // No TestWorld exists here, so there is no runner. Kill tolerates that, which lets it be called
  // after play has ended; the calls that need a sequence throw.
  EXPECT_EQ(SequenceRunner::Instance(), nullptr);
  SequenceHandle h{1};
  h.Kill();
  EXPECT_THROW(h.AppendDelay(1), engine::NullReferenceException);
  EXPECT_THROW(Sequencer::Delay(1), engine::NullReferenceException);
  EXPECT_THROW(Sequencer::Start(h, nullptr), engine::NullReferenceException);
}

}  // namespace
