// A play of mode A in the shipped boot scene: the game root's sub-flow is sent to mode A, the start
// screen starts a play, the end zone's message ends it, the result follows; leaving the mode
// releases every view of the visit once and the throw loop's lease.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "game/audio/SoundApi.h"
#include "game/audio/SoundCueNames.h"
#include "game/boot/GameBootstrap.h"
#include "game/framework/MessageChannel.h"
#include "game/framework/SceneComponentRequest.h"
#include "game/gameplay/StageEventMessage.h"
#include "game/gameplay/ThrowPhaseController.h"
#include "game/gameplay/ZoneMessages.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/modes/ModeResultStates.h"
#include "game/modes/ModeSessionRoots.h"
#include "game/services/achievements/AchievementManager.h"
#include "game/modes/ModeStartStates.h"
#include "game/modes/PlaySessionStates.h"
#include "game/modes/SessionViews.h"
#include "game/screens/IFrontEndResultSink.h"
#include "game/ui/SessionHud.h"

namespace game {
namespace {

// Boots the shipped scene headlessly and drives the nested flows from outside, with no key input.
// The front end's state is given a result and its sub-flow is finished, which sends the game root
// to the mode at that index. The start state is then started by hand, the play ends, and finishing
// the mode's flow brings the root back to index 0. Observers, listeners and report handlers write
// into locals of each test, so they are taken off before the test returns. Waits are bounded in
// frames, so a flow that stalls fails its assertion and doesn't hang.
TEST(BootScenePlayTest, ModeAStartsPlaysEndsByTheEndZoneAndReleasesItsVisit) {
  engine::testing::TestWorld world;
  engine::Random::InitState(11);
  std::vector<int> codes;
  std::vector<std::string> cues;
  // Installed before the scene loads, so the list also holds cues played while booting.
  SoundApi::SetPlayObserver([&](std::string_view cue) { cues.emplace_back(cue); });
  engine::SceneManager::LoadScene("scenes/boot");

  GameBootstrap* boot = nullptr;
  RootFlow* gameRoot = nullptr;
  // The lookup is repeated each frame because the bootstrap, its flow and the sub-flow of state 2
  // come up at different times. Both pointers are good for use only once this wait has succeeded.
  ASSERT_TRUE(world.StepUntil([&] {
    boot = engine::FindObjectOfType<GameBootstrap>();
    if (!boot || !boot->Flow()) return false;
    gameRoot = boot->Flow()->States()[2]->SubFlow();
    return gameRoot && gameRoot->IsRunning();
  }, 1200));
  // The lambda captures nothing and gets the vector through its second argument. Codes are
  // appended in the order they are published, which the indexed checks at the end rely on.
  MessageListener stageListener = MessageChannel<IStageEvent>::Subscribe<std::vector<int>>(
      &codes, [](IStageEvent* e, std::vector<int>* out) { out->push_back(e->Code()); });

  // The flow holds its states by a common base, so a cast is needed to reach the mode's own root.
  // State 0 is the front end, 1 is mode A and 2 is mode B.
  auto* modeRoot = dynamic_cast<ModeASessionRoot*>(gameRoot->States()[1].get());
  ASSERT_NE(modeRoot, nullptr);
  // The front end ends with result 1, as its mode selection does.
  auto* frontEnd = dynamic_cast<IFrontEndResultSink*>(gameRoot->States()[0].get());
  ASSERT_NE(frontEnd, nullptr);
  // The sub-flow has to be running first, so that Finish ends a run in progress.
  ASSERT_TRUE(world.StepUntil([&] { return gameRoot->States()[0]->SubFlow()->IsRunning(); }, 600));
  // The result is set before the sub-flow finishes, so that it is in place when the game root
  // moves on: 1 leads to state 1, as 2 leads to state 2 in the mode B test.
  frontEnd->SetResult(1);
  gameRoot->States()[0]->SubFlow()->Finish();
  RootFlow* modeFlow = modeRoot->SubFlow();
  ASSERT_TRUE(world.StepUntil([&] { return modeFlow->IsCurrent(modeFlow->States()[0].get()); }, 600));
  ASSERT_TRUE(world.StepUntil([&] { return engine::FindObjectsOfType<SessionHud>().size() == 1; }, 60));
  // These are handles and not raw pointers, because they are asked again after the views are gone:
  // a handle tests true while its object lives and false once it is destroyed.
  const std::vector<engine::Ref<engine::Object>> views = {
      engine::Ref<engine::Object>(engine::FindObjectOfType<SessionHud>()),
      engine::Ref<engine::Object>(engine::FindObjectOfType<InPlayOverlayView>()),
      engine::Ref<engine::Object>(engine::FindObjectOfType<CaptionView>())};
  for (const auto& view : views) EXPECT_TRUE(view);
  world.Step(60);  // the start screen opens

  auto* start = dynamic_cast<ModeAStartState*>(modeFlow->States()[0].get());
  start->Start();
  // The session state belongs to the mode's root and outlives a visit, so this pointer is used
  // again in the second one.
  ModeAPlaySessionState* session = modeRoot->PlaySession();
  ASSERT_TRUE(world.StepUntil([&] { return session->SubFlow()->IsRunning(); }, 600));
  world.StepSeconds(3.0f);
  PlayEndZoneMessage end;
  // Setting the value is what publishes the message, even when the value is null, so no collider
  // is needed to end the play.
  end.SetValue(nullptr);
  // Waits for the result's band code, 11 to 16. With codes ending in 9 the wait goes on; a 13
  // after it would end the wait.
  ASSERT_TRUE(world.StepUntil([&] {
    for (int c : codes) {
      if (c >= 11 && c <= 16) return true;
    }
    return false;
  }, 900));

  // Leaving the mode from wherever the result sequence is.
  modeFlow->Finish();
  ASSERT_TRUE(world.StepUntil([&] { return gameRoot->Index() == 0; }, 600));
  // Gives the releases that follow the return two frames to take effect before the handles are
  // tested.
  world.Step(2);
  for (const auto& view : views) EXPECT_FALSE(view) << "every view of the visit is released";
  EXPECT_FALSE(SceneComponentRequest<ThrowPhaseController>::Instance().InUse());

  // A second visit starts again at the start screen with fresh views handed to the same states.
  ASSERT_TRUE(world.StepUntil([&] { return gameRoot->States()[0]->SubFlow()->IsRunning(); }, 600));
  frontEnd->SetResult(1);
  gameRoot->States()[0]->SubFlow()->Finish();
  ASSERT_TRUE(world.StepUntil([&] { return modeFlow->IsCurrent(modeFlow->States()[0].get()); }, 600));
  EXPECT_NE(session->StartView(), nullptr);
  EXPECT_NE(engine::FindObjectOfType<SessionHud>(), nullptr);
  modeFlow->Finish();
  ASSERT_TRUE(world.StepUntil([&] { return gameRoot->Index() == 0; }, 600));
  // The listener and the observer write into codes and cues, so both are detached while those
  // vectors still exist.
  stageListener.Dispose();
  SoundApi::SetPlayObserver(nullptr);

  // Stage codes: the start screen, the play, the result and its band.
  ASSERT_GE(codes.size(), 4u);
  // Whatever the second visit published stands after the first visit's codes, so the first four
  // entries can be checked by index.
  EXPECT_EQ(codes[0], ModeStartState::StageCode);
  EXPECT_EQ(codes[1], PlaySessionState::PlayStageCode);
  EXPECT_EQ(codes[2], 9);
  EXPECT_GE(codes[3], 11);
  EXPECT_LE(codes[3], 16);
  // Asks only whether the cue was heard at least once in either visit; how often doesn't matter
  // here.
  const auto played = [&](std::string_view cue) { return std::find(cues.begin(), cues.end(), cue) != cues.end(); };
  EXPECT_TRUE(played(SoundCueNames::Enter));
  EXPECT_TRUE(played(SoundCueNames::PlayStart));
  EXPECT_TRUE(played(SoundCueNames::InPlayStart));
  // Every voice line, object voice and top-kind celebration has its cue.
  for (const auto& line : MasterDataStore::VoiceLineTable().Rows()) EXPECT_TRUE(SoundApi::HasCue(line->ID().View())) << line->ID().View();
  for (const auto& object : MasterDataStore::ObjectTable().Rows()) {
    EXPECT_TRUE(SoundApi::HasCue(object->voiceID().View())) << object->voiceID().View();
    // The celebration's cue name is derived from the object's voice id, so a new object row needs
    // two cues: its voice and this one.
    EXPECT_TRUE(SoundApi::HasCue(InPlayState::TopKindCueOf(object->voiceID().View()))) << object->voiceID().View();
  }
  EXPECT_EQ(world.CountLogs(engine::LogType::Exception), 0);
  EXPECT_EQ(world.CountLogs(engine::LogType::Error), 0);
}

TEST(BootScenePlayTest, ModeBRunsItsCountdownToTimeUpWithoutReportsAndGoesToTheSecondResult) {
  // Steps of a twentieth of a second keep the countdown short to run: 180 s takes 3600 steps here.
  // The frame counts below are on this scale, so 20 steps are one second.
  engine::testing::TestWorld world(1.0f / 20.0f);
  engine::Random::InitState(12);
  std::vector<std::string> cues;
  SoundApi::SetPlayObserver([&](std::string_view cue) { cues.emplace_back(cue); });
  engine::SceneManager::LoadScene("scenes/boot");
  GameBootstrap* boot = nullptr;
  RootFlow* gameRoot = nullptr;
  ASSERT_TRUE(world.StepUntil([&] {
    boot = engine::FindObjectOfType<GameBootstrap>();
    if (!boot || !boot->Flow()) return false;
    gameRoot = boot->Flow()->States()[2]->SubFlow();
    return gameRoot && gameRoot->States()[0]->SubFlow()->IsRunning();
  }, 600));
  int reports = 0;
  auto* achievements = AchievementManager::Instance();
  ASSERT_NE(achievements, nullptr);
  // The address of the counter serves as the handler's key, and the same address removes both
  // handlers further down.
  achievements->ReportBestChain().Add(&reports, [&](int) { ++reports; });
  achievements->ReportMergeCount().Add(&reports, [&](int) { ++reports; });

  dynamic_cast<IFrontEndResultSink*>(gameRoot->States()[0].get())->SetResult(2);
  gameRoot->States()[0]->SubFlow()->Finish();
  auto* modeRoot = dynamic_cast<ModeBSessionRoot*>(gameRoot->States()[2].get());
  ASSERT_NE(modeRoot, nullptr);
  RootFlow* modeFlow = modeRoot->SubFlow();
  ASSERT_TRUE(world.StepUntil([&] { return modeFlow->IsCurrent(modeFlow->States()[0].get()); }, 300));
  world.Step(20);
  dynamic_cast<ModeBStartState*>(modeFlow->States()[0].get())->Start();
  ModeBPlaySessionState* session = modeRoot->PlaySession();
  ASSERT_TRUE(world.StepUntil([&] { return session->SubFlow()->IsRunning(); }, 300));
  const float limit = session->TimeLimitSeconds();
  // Seconds become frames at 20 a second, with 100 frames to spare: a limit of 180 s gives 3700.
  ASSERT_TRUE(world.StepUntil([&] { return !session->SubFlow()->IsRunning(); }, static_cast<int>(limit * 20) + 100));
  EXPECT_EQ(session->EndReason(), PlaySessionState::EndTimeUp);
  ASSERT_TRUE(world.StepUntil([&] { return modeFlow->IsCurrent(modeFlow->States()[3].get()); }, 100)) << "the second result";
  EXPECT_NE(dynamic_cast<ModeBAltResultState*>(modeFlow->States()[3].get()), nullptr);
  EXPECT_EQ(reports, 0) << "a play ended by its countdown makes no reports";
  // Both counts start at the scene's load, so a stray extra cue from boot, front end or start
  // screen would fail them as well.
  EXPECT_EQ(std::count(cues.begin(), cues.end(), SoundCueNames::TimeWarning), 1);
  EXPECT_EQ(std::count(cues.begin(), cues.end(), SoundCueNames::Switch), 10);
  // Each minute's count starts again at 0, dropping the frame's overshoot: the third minute of a
  // 180 s play may fall a frame after the countdown's end.
  EXPECT_GE(boot->SharedData()->MinutesPlayed, 2);
  EXPECT_LE(boot->SharedData()->MinutesPlayed, 3);
  achievements->ReportBestChain().Remove(&reports);
  achievements->ReportMergeCount().Remove(&reports);
  modeFlow->Finish();
  ASSERT_TRUE(world.StepUntil([&] { return gameRoot->Index() == 0; }, 600));
  SoundApi::SetPlayObserver(nullptr);
  EXPECT_EQ(world.CountLogs(engine::LogType::Exception), 0);
  EXPECT_EQ(world.CountLogs(engine::LogType::Error), 0);
}

}  // namespace
}  // namespace game
