// The game's own cue sheets and generated sounds, and the scene sound components over them.

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/CueKit.h"
#include "game/audio/AnimationEventSound.h"
#include "game/audio/SceneBgmPlayer.h"
#include "game/audio/SoundCueNames.h"
#include "game/audio/SoundCueTrigger.h"
#include "tests/game/audio/SoundFixture.h"

using engine::LogType;
using game::SoundApi;
using game::SoundCueNames;
using game::SoundCueSheets;

namespace {

// Loads the game's real cue sheets through the fixture's manager and plays their cues by name,
// directly and through scene components. The fixture loads no sheet by itself, so each test calls
// LoadBootSheets before it plays anything. Results are read back from the static facade, the kit's
// voice count and the world's log, while clips run on as a test steps the world.
class ShippedSoundsTest : public soundtests::SoundFixture {
 protected:
  void LoadBootSheets() {
    // As the boot state does: one sheet after another.
    for (std::string_view sheet : SoundCueSheets::BootSheets) Load({std::string(sheet)});
  }
};

}  // namespace

TEST_F(ShippedSoundsTest, TheBootSheetsLoadAndHoldEveryCueNameOnItsChannelAudibly) {
  LoadBootSheets();
  // A sheet that fails to load leaves no entry, so the count catches one that Load alone would let
  // pass.
  ASSERT_EQ(SoundApi::CueSheets().size(), 6u);
  EXPECT_EQ(world.CountLogs(LogType::Exception), 0);
  const std::string_view se[] = {
      SoundCueNames::Switch, SoundCueNames::Select, SoundCueNames::Decide, SoundCueNames::Enter,
      SoundCueNames::PanelOpen, SoundCueNames::PanelClose, SoundCueNames::SessionMenuCue, SoundCueNames::PlayStart,
      SoundCueNames::InPlayJingle, SoundCueNames::TimeWarning, SoundCueNames::Merge, SoundCueNames::Chain1,
      SoundCueNames::Chain2, SoundCueNames::Chain3, SoundCueNames::Chain4, SoundCueNames::Chain5,
      SoundCueNames::GroundContact, SoundCueNames::KindContact, SoundCueNames::WaterSplash, SoundCueNames::Poke,
      SoundCueNames::AimMove, SoundCueNames::Throw, SoundCueNames::ResultCueB, SoundCueNames::ScreenCueB,
      SoundCueNames::ScreenCueC, SoundCueNames::SelectionScreen, SoundCueNames::PickCue, SoundCueNames::SwapCue};
  const std::string_view secondary[] = {SoundCueNames::VolumeCheck, SoundCueNames::InPlayStart,
                                        SoundCueNames::ResultCueA, SoundCueNames::ScreenCueA};
  const std::string_view music[] = {SoundCueNames::FrontEndBgm, SoundCueNames::SessionBgm};
  for (std::string_view cue : se) {
    SCOPED_TRACE(cue);
    EXPECT_TRUE(SoundApi::HasCue(cue));
    // Twenty-eight cues start with no step between them, more than the sixteen slots, so the
    // second argument must let the list grow; without it the seventeenth play would answer -1.
    EXPECT_GE(SoundApi::PlaySoundCue(cue, true), 0);
  }
  for (std::string_view cue : secondary) {
    SCOPED_TRACE(cue);
    EXPECT_GE(SoundApi::PlaySecondaryCue(cue, true), 0);
  }
  for (std::string_view cue : music) {
    SCOPED_TRACE(cue);
    // Music already playing is not stopped by PlayBgm, so it is stopped here; on the first pass
    // there is none and this merely warns.
    SoundApi::StopBgm();
    SoundApi::PlayBgm(cue);
    EXPECT_EQ(SoundApi::CurrentBgmName(), cue);
  }
  // Mixed for real, the lot is heard at the default volumes.
  SoundApi::SetVolume1(0.5f);
  SoundApi::SetVolume2(0.5f);
  SoundApi::SetVolume3(0.5f);
  std::vector<float> out(2 * 4800, 0.0f);
  engine::audio::AudioSystem::Get().Voices().Render(out.data(), 4800);
  // The largest magnitude counts, so negative samples are heard as well; silence would leave it at
  // 0.
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::abs(s));
  EXPECT_GT(peak, 0.05f);
}

TEST_F(ShippedSoundsTest, TheMusicLoopsAndEffectsEnd) {
  LoadBootSheets();
  SoundApi::PlayBgm(SoundCueNames::SessionBgm);
  const int merge = SoundApi::PlaySoundCue(SoundCueNames::Merge);
  ASSERT_GE(merge, 0);
  // Music that ended by itself would have cleared its name by now, and an effect that looped would
  // still hold its slot.
  world.StepSeconds(20.0f);
  EXPECT_EQ(SoundApi::CurrentBgmName(), SoundCueNames::SessionBgm);
  EXPECT_FALSE(SoundApi::IsAnySoundCuePlaying());
}

TEST_F(ShippedSoundsTest, SceneBgmPlayerStartsItsMusicOnceAndStopsItOnTeardownWhenAsked) {
  LoadBootSheets();
  engine::GameObject* go = engine::GameObject::Create("Bgm");
  auto* player = go->AddComponent<game::SceneBgmPlayer>();  // the front end's music by default
  player->SetStopBgmOnTeardown(true);
  world.Step(1);
  EXPECT_EQ(SoundApi::CurrentBgmName(), SoundCueNames::FrontEndBgm);
  const int voices = engine::CueKit::ActiveVoiceCount();
  engine::GameObject::Create("Again")->AddComponent<game::SceneBgmPlayer>();
  world.Step(1);
  EXPECT_EQ(engine::CueKit::ActiveVoiceCount(), voices);  // already current: not restarted
  // The second player is still alive here, yet it does not start the music again once the first
  // one's teardown has stopped it.
  engine::Object::Destroy(go);
  world.Step(1);
  EXPECT_EQ(SoundApi::CurrentBgmName(), "");

  // Cleared so that the warning looked for below can only come from the player made next.
  world.ClearLogs();
  engine::GameObject::Create("Empty")->AddComponent<game::SceneBgmPlayer>()->SetBgmName("");
  world.Step(1);
  EXPECT_TRUE(world.HasLog(LogType::Warning, "SceneBgmPlayer"));
  EXPECT_EQ(SoundApi::CurrentBgmName(), "");
}

TEST_F(ShippedSoundsTest, TriggerAndAnimationEventComponentsPlayTheirCues) {
  LoadBootSheets();
  engine::GameObject* go = engine::GameObject::Create("Props");
  auto* trigger = go->AddComponent<game::SoundCueTrigger>();
  trigger->SetCueName(std::string(SoundCueNames::Poke));
  EXPECT_EQ(trigger->Play(), 0);
  auto* events = go->AddComponent<game::AnimationEventSound>();
  // The trigger's cue still holds slot 0, as no step has passed, so this one gets 1. The secondary
  // list counts its own slots and starts at 0 again.
  EXPECT_EQ(events->PlayCue(SoundCueNames::Throw), 1);
  EXPECT_EQ(events->PlaySecondaryCue(SoundCueNames::VolumeCheck), 0);
  EXPECT_EQ(events->PlayCue("NoSuchCue"), -1);
}
