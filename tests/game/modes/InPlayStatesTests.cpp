// The in-play states: throw lines, chain reports, top-kind merges, the end message's reports and
// mode B's chain bonus, each on a flow of the one state over the shipped boards.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/framework/MessageChannel.h"
#include "game/gameplay/MergeEventMessage.h"
#include "game/gameplay/ObjectPokeMessage.h"
#include "game/gameplay/StageEventMessage.h"
#include "game/gameplay/ZoneMessages.h"
#include "game/modes/InPlayStates.h"
#include "game/ui/LocalizedLabel.h"
#include "game/services/achievements/AchievementManager.h"
#include "tests/game/modes/ModeTestSupport.h"

namespace game {
namespace {

using testing::RecordingHud;

// Runs one in-play state on its own flow and plays the part of the scene around it. Tests call
// OnThrow, publish merges or the end message, step the clock past the state's delays, and then
// read what the recording HUD, the caption view and the cue log received. Start must come before
// any of these, and a test that needs the HUD or countdown hands it over itself. Several delays
// follow one another, so the order of steps and their lengths matter: a line is due about two
// seconds after its cause, and a chain must close before its line is timed.
class InPlayTest : public testing::ModeTest {
 protected:
  template <class TState>
  TState* Start() {
    auto state = std::make_shared<TState>();
    flow = RootFlow::Create(context.get(), {state});
    hud = engine::GameObject::Create("hud")->AddComponent<RecordingHud>();
    caption = engine::GameObject::Create("caption")->AddComponent<CaptionView>();
    // Only the caption is broadcast; the HUD is created here but reaches the state when a test
    // passes it to Receive.
    flow->Broadcast<CaptionView>(caption);
    // Resets the play's counters before the run begins.
    state->ResetForPlay();
    run = flow->RunAsync({});
    // The flow shares ownership of the state, so the raw pointer is good while the fixture keeps
    // the flow.
    return state.get();
  }
  void Merge(int kind, int id = 0) { merge.Publish(kind, engine::Vector3(1, 2, 3), id); }
  void TearDown() override {
    // Finishing first and stepping two frames lets the run end by itself before the flow is
    // disposed.
    if (flow) flow->Finish();
    world.Step(2);
    if (flow) flow->Dispose();
  }

  std::shared_ptr<RootFlow> flow;
  RecordingHud* hud = nullptr;
  CaptionView* caption = nullptr;
  MergeEventMessage merge;
  engine::Task<> run;
};

TEST_F(InPlayTest, TheThirdThrowWithoutAMergeBringsAThrowLineAndTheCountStartsAgain) {
  ModeAInPlayState* state = Start<ModeAInPlayState>();
  state->Receive(static_cast<SessionHud*>(hud));
  world.Step(40);
  // The caption counts as busy until its cue ends, and the log never ends one by itself, so the
  // test has to do it.
  cues.EndSecondary();  // the start caption's cue ends; the caption clears 1 s later
  world.StepSeconds(1.2f);
  ASSERT_FALSE(caption->Busy);
  EXPECT_EQ(caption->ShownKey(), InPlayState::IdleCaption);

  state->OnThrow();
  state->OnThrow();
  // Longer than a line's delay, so a line wrongly brought by the second throw would have been
  // heard by now.
  world.StepSeconds(2.5f);
  EXPECT_EQ(cues.CountSecondary("throw_"), 0);
  state->OnThrow();
  // The count is back at 0 as soon as the third throw is made, before its line plays.
  EXPECT_EQ(state->ThrowsSinceMerge(), 0);
  world.StepSeconds(2.1f);
  ASSERT_EQ(cues.CountSecondary("throw_"), 1);
  EXPECT_TRUE(caption->Busy);
  ASSERT_NE(state->LastThrowVoiceLine(), nullptr);
  const VoiceLineMaster& line = *state->LastThrowVoiceLine();
  // The line is picked at run time, so the expected caption is built from whichever one the state
  // reports.
  EXPECT_EQ(caption->ShownKey(), LocalizedLabel::Resolve({"captions", std::string(line.ID().View()), ""}));

  // A line due while the caption is busy is dropped; a merge sets the count back.
  state->OnThrow();
  state->OnThrow();
  state->OnThrow();
  world.StepSeconds(2.1f);
  EXPECT_EQ(cues.CountSecondary("throw_"), 1);
  state->OnThrow();
  Merge(1);
  EXPECT_EQ(state->ThrowsSinceMerge(), 0);
}

TEST_F(InPlayTest, AOneMergeChainBringsTheObjectCueKindValuesAPokeAndLaterAChainLine) {
  ModeAInPlayState* state = Start<ModeAInPlayState>();
  state->Receive(static_cast<SessionHud*>(hud));
  world.Step(40);
  cues.EndSecondary();
  world.StepSeconds(1.2f);
  // Starts at -1 so that a poke that never came can't pass for an instance id.
  int poked = -1;
  MessageListener poke = MessageChannel<IObjectPoke>::Subscribe<int>(&poked, [](IObjectPoke* m, int* out) { *out = m->InstanceId(); });

  Merge(3, 77);
  // No frame is stepped in between: the merge cue plays while the message is being published.
  EXPECT_EQ(cues.Count(SoundCueNames::Merge), 1);
  world.StepSeconds(1.6f);  // the chain window passes: the chain closes with one merge
  poke.Dispose();
  ASSERT_GE(hud->commands.size(), 2u);
  EXPECT_EQ(hud->commands.back().Kind, 3);
  EXPECT_EQ(hud->commands.back().Count, 1);
  EXPECT_EQ(cues.CountSecondary(LineupObject(3).voiceID().View()), 1);
  EXPECT_EQ(hud->pulses, std::vector<int>{3});
  EXPECT_EQ(hud->flies, std::vector<int>{3});
  EXPECT_EQ(poked, 77);
  EXPECT_EQ(cues.CountSecondary("chain_"), 0);
  world.StepSeconds(2.1f);  // 2 s after the close
  EXPECT_EQ(cues.CountSecondary("chain_"), 1);
  EXPECT_EQ(state->MergeCount(), 1);
  EXPECT_GT(context->ModeAResult()->GetScore(), 0);
}

TEST_F(InPlayTest, TopKindMergesAreCollectedAndTheClosingChainCelebratesInsteadOfALine) {
  ModeAInPlayState* state = Start<ModeAInPlayState>();
  state->Receive(static_cast<SessionHud*>(hud));
  world.Step(2);
  // A marker value: as long as it reads 0, no merge has published a stage code.
  StageEventMessage::Instance().SetValue(0);
  Merge(9);
  EXPECT_EQ(StageEventMessage::Instance().Value(), 0);
  Merge(11);
  EXPECT_EQ(StageEventMessage::Instance().Value(), 0);
  EXPECT_EQ(state->OverTopMerges(), 1);
  EXPECT_TRUE(state->TopKindObjectIds().empty());
  // Kind 10 is the one collected here. The 9 before it is ignored and the 11 only counts as over
  // the top, yet 11 stays the highest kind.
  Merge(10);
  EXPECT_EQ(StageEventMessage::Instance().Value(), 6);
  // Taken from the saved lineup's size, so the check follows the lineup's length.
  const int last = static_cast<int>(SaveManager::Instance().GetLineup()->size()) - 1;
  EXPECT_EQ(state->TopKindObjectIds(), std::vector<std::string>{std::string(LineupObject(last).ID().View())});
  EXPECT_EQ(state->MaxKind(), 11);

  world.StepSeconds(1.6f);
  // Counted after the chain has closed, so that equality further down shows that no secondary cue
  // followed.
  const size_t secondaryBefore = cues.secondary.size();
  EXPECT_EQ(hud->notices, std::vector<int>{SaveManager::Instance().GetLineupEntry(10)});
  // A chain line would be due about 2 s after the close, so 2.5 s is enough to show that none
  // comes.
  world.StepSeconds(2.5f);
  EXPECT_EQ(cues.CountSecondary("chain_"), 0);
  EXPECT_TRUE(hud->pulses.empty());
  // The celebration waits for the HUD to hold its popup: no jingle and no further cue yet.
  EXPECT_EQ(cues.Count(SoundCueNames::InPlayJingle), 0);
  EXPECT_EQ(cues.secondary.size(), secondaryBefore);
}

TEST_F(InPlayTest, TheEndMessageClosesTheOpenChainFirstReportsOnceAndFinishes) {
  // Created before the play so that the reports have a manager to go to.
  auto* achievements = engine::GameObject::Create("achievements")->AddComponent<AchievementManager>();
  std::vector<int> bestChains, mergeCounts;
  int topKind = 0;
  achievements->ReportBestChain().Add(this, [&](int v) { bestChains.push_back(v); });
  achievements->ReportMergeCount().Add(this, [&](int v) { mergeCounts.push_back(v); });
  achievements->ReportTopKindMerge().Add(this, [&] { ++topKind; });
  ModeAInPlayState* state = Start<ModeAInPlayState>();
  world.Step(2);
  // No frames pass between these merges, so they form one open chain of three, of which one is of
  // the top kind.
  Merge(1);
  Merge(2);
  Merge(10);
  PlayEndZoneMessage end;
  end.SetValue(nullptr);
  end.SetValue(nullptr);  // a second collider in the same frame
  // Checked without stepping: the open chain is closed and reported inside the first SetValue. A
  // chain left out would give no 3, and a second report would make the vector longer.
  EXPECT_EQ(bestChains, std::vector<int>{3});
  EXPECT_EQ(mergeCounts, std::vector<int>{3});
  EXPECT_EQ(topKind, 1);
  EXPECT_EQ(flow->Status(), GameFlowStatus::Finished);
  world.Step(2);
  EXPECT_TRUE(run.IsCompleted());
  EXPECT_TRUE(state->RunToken().IsCancellationRequested());
}

class CountdownLog final : public ICountdownControl {
 public:
  // Keeps each call apart, so a bonus given twice would show as two elements and not as a larger
  // sum.
  void AddSeconds(int32_t s) override { added.push_back(s); }
  void Start() override { ++starts; }
  void Stop() override { ++stops; }
  std::vector<int> added;
  int starts = 0, stops = 0;
};

TEST_F(InPlayTest, ModeBAddsTheBonusOnceWhenAChainReachesItsLengthAndItsTimeUpReportsNothing) {
  auto* achievements = engine::GameObject::Create("achievements")->AddComponent<AchievementManager>();
  int reports = 0;
  achievements->ReportBestChain().Add(this, [&](int) { ++reports; });
  achievements->ReportMergeCount().Add(this, [&](int) { ++reports; });
  CountdownLog countdown;
  ModeBInPlayState* state = Start<ModeBInPlayState>();
  // The state keeps the countdown it is handed, which is why the second run below can start it
  // without another Receive.
  state->Receive(static_cast<ICountdownControl*>(&countdown));
  world.Step(2);
  EXPECT_EQ(countdown.starts, 0);  // received after the run began
  flow->Finish();
  world.Step(2);
  ASSERT_TRUE(run.IsCompleted());

  // A new run with the countdown in place.
  flow->Interrupt();
  run = flow->RunAsync({});
  world.Step(1);
  EXPECT_EQ(countdown.starts, 1);
  const int length = context->ModeBResult()->Parameters()->BonusChainLength();
  // Goes two merges past the bonus length, one frame apart so that the chain stays open. With a
  // length of 5, seven merges would still add the bonus once, at the fifth.
  for (int i = 0; i < length + 2; ++i) {
    Merge(1);
    world.Step(1);
  }
  EXPECT_EQ(countdown.added, std::vector<int>{context->ModeBResult()->Parameters()->BonusAmount()});
  // The countdown ends the play by finishing the sub-flow: no reports.
  flow->Finish();
  world.Step(2);
  EXPECT_EQ(reports, 0);
  // The first run counts as well: it stops the countdown at its end although it never started it.
  EXPECT_EQ(countdown.stops, 2);  // at the end of each run
}

}  // namespace
}  // namespace game
