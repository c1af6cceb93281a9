// The root states on their own: the boot state's screen and volumes from the saved settings, the
// splash's images, and the quit in the frame it runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/CueKitSettings.h"
#include "engine/core/Application.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestWorld.h"
#include "game/audio/SoundManager.h"
#include "game/presentation/SceneProviderB.h"
#include "game/rootflow/BootState.h"
#include "game/rootflow/GameRootState.h"
#include "game/rootflow/QuitState.h"
#include "game/rootflow/SplashScreenState.h"
#include "game/services/save/SaveManager.h"
#include "game/ui/ContentViews.h"
#include "tests/game/flow/ScreenTestKit.h"

namespace game {
namespace {

// Records what the states ask of the fade panel.
class FakePanel final : public ITweenPanel {
 public:
  // Calls are kept in order, so a test can check the sequence as well as the calls themselves.
  void ShowImmediate() override { calls.push_back("show"); }
  void HideImmediate() override { calls.push_back("hide"); }
  // Only opaque white is told apart; other colours are recorded under one word.
  void SetColor(const engine::Color& c) override { calls.push_back(c == engine::Color(1, 1, 1, 1) ? "white" : "colour"); }
  // Neither fade awaits anything, so a fade takes no frames here.
  engine::Task<> ShowAsync(int) override {
    calls.push_back("fade in");
    co_return;
  }
  engine::Task<> HideAsync(int) override {
    calls.push_back("fade out");
    co_return;
  }
  std::vector<std::string> calls;
};

class RootStatesTest : public testing::ScreenWorld {
 public:
  std::shared_ptr<RootFlow> flow;

 protected:
  // Catches a flow left behind when an assertion ends a test early. Tests that have already
  // disposed theirs reach this too, so Dispose has to bear a second call.
  void TearDown() override {
    if (flow) flow->Dispose();
  }
};

TEST_F(RootStatesTest, BootAppliesTheSavedScreenAndVolumesThenGoesToTheSplash) {
  engine::Ref<engine::AudioMixer> mixer = engine::AssetDatabase::Load<engine::AudioMixer>("audio/GameMixer");
  engine::GameObject* sound = engine::GameObject::Create("Sound");
  // Kept inactive until the mixer and kit settings are in place, so the manager does not wake
  // without them.
  sound->SetActive(false);
  auto* manager = sound->AddComponent<SoundManager>();
  manager->SetMixer(mixer);
  manager->SetKitSettings(engine::AssetDatabase::Load<engine::CueKitSettings>("audio/CueKitSettings"));
  sound->SetActive(true);

  struct Case {
    int mode;
    engine::Vector2 size0, size1;
    int levels[3];
    int width, height;
    bool fullScreen;
    float dB[3];
  };
  // Mode 0 takes the first size in full screen, mode 1 the second in a window, and the unknown
  // mode 5 acts like 0. Sizes lose their fraction: 1920.9 becomes 1920. A level turns into
  // decibels as 20 x log10(level / 100), so 50 gives -6.0206 and 1 gives -40, while 0 and below
  // give the floor of -80.
  const Case cases[] = {
      {0, {1920.9f, 1080.4f}, {800, 600}, {-5, 0, 50}, 1920, 1080, true, {-80.0f, -80.0f, -6.0206f}},
      {1, {1920, 1080}, {1280.7f, 720}, {100, 50, 1}, 1280, 720, false, {0.0f, -6.0206f, -40.0f}},
      {5, {1600, 900}, {1280, 720}, {100, 100, 100}, 1600, 900, true, {0.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    SaveManager& save = SaveManager::Instance();
    save.SetScreenModeIndex(c.mode);
    save.GetScreenSizes() = {c.size0, c.size1};
    save.SetVolumeLevel1(c.levels[0]);
    save.SetVolumeLevel2(c.levels[1]);
    save.SetVolumeLevel3(c.levels[2]);
    FakePanel panel;
    // The splash state follows only so that index 1 shows that the boot state has finished.
    flow = RootFlow::Create(context.get(), {std::make_shared<BootState>(), std::make_shared<SplashScreenState>()});
    flow->Broadcast<ITweenPanel>(&panel);
    flow->Run(engine::CancellationToken::None());
    ASSERT_TRUE(world.StepUntil([&] { return flow->Index() == 1; }, 120));
    // White is set before the panel shows, and it shows at once, with no fade.
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"white", "show"}));
    EXPECT_EQ(engine::Screen::Width(), c.width);
    EXPECT_EQ(engine::Screen::Height(), c.height);
    EXPECT_EQ(engine::Screen::FullScreen(), c.fullScreen);
    // The first level drives two mixer parameters, the others one each; nullptr fills the empty
    // places.
    const char* groups[3][2] = {{"BgmVolume", "MovieVolume"}, {"SeVolume", nullptr}, {"VoiceVolume", nullptr}};
    for (int g = 0; g < 3; ++g) {
      for (const char* parameter : groups[g]) {
        if (!parameter) continue;
        // No case expects 1 dB, so a read that left the variable alone could not pass.
        float value = 1.0f;
        ASSERT_TRUE(mixer->GetFloat(parameter, value)) << parameter;
        EXPECT_NEAR(value, c.dB[g], 1e-3f) << parameter;
      }
    }
    // The panel lives only for this pass, so the flow that was handed its address is disposed
    // first.
    flow->Dispose();
    world.Step(2);
  }
  EXPECT_TRUE(world.HasLog(engine::LogType::Warning, "the saved screen mode 5 is not one of the two"));
  for (const char* sheet : {"System", "Music", "Play", "Merge", "Contact", "Result"}) {
    EXPECT_NE(manager->FindCueSheetEntry(sheet), nullptr) << sheet;
  }
}

// Frames from the splash state's start to its change to the game root, for a view of n images.
int SplashFrames(RootStatesTest& t, engine::testing::TestWorld& world, int images, std::shared_ptr<RootFlow>& flow,
                 IFlowContext* context) {
  (void)t;
  // A content root of its own in front of the generated content (the sprites): the shipped splash
  // view's key would be ambiguous beside the shipped content.
  const std::filesystem::path root = world.DataDir() / "content";
  std::filesystem::create_directories(root / "prefabs/ui");
  std::filesystem::create_directories(root / "ui/anim");
  const std::vector<std::filesystem::path> shipped = engine::AssetDatabase::ContentRoots();
  // The new root takes the place of the front shipped one, so the animation that the view below
  // names has to be copied across.
  std::filesystem::copy_file(shipped.front() / "ui/anim/Panel.json", root / "ui/anim/Panel.json");
  engine::AssetDatabase::SetContentRoots({root, shipped.back()});
  engine::GameObject* anchor = engine::GameObject::Create("Stage");
  anchor->AddComponent<SceneProviderB>();
  std::string sprites;
  // The same sprite is repeated, since only the number of images matters; the comma is left out
  // before the first.
  for (int i = 0; i < images; ++i) sprites += std::string(i ? ", " : "") + R"({"asset": "ui/splash/logo-a"})";
  // Object 1 carries the view, and its animator and image fields both point to object 2, which has
  // those components.
  std::ofstream(root / "prefabs/ui/Splash.json") << R"({"objects": [{"id": 1, "name": "Splash", "components": [
      {"type": "ImageSequenceView", "fields": {"m_animator": 2, "m_image": 2, "m_sprites": [)" << sprites << R"(]}}]},
      {"id": 2, "name": "Logo", "parent": 1, "transformType": "RectTransform", "components": [
      {"type": "Animator", "fields": {"m_Controller": "ui/anim/Panel"}}, {"type": "Image"}]}]})";
  flow = RootFlow::Create(context, {std::make_shared<SplashScreenState>(), std::make_shared<GameRootState>()});
  flow->Broadcast<SceneProviderB>(anchor->GetComponent<SceneProviderB>());
  flow->Run(engine::CancellationToken::None());
  int frames = 0;
  // The comma operator counts each check of the condition before testing the index. The limit of
  // 600 leaves room for three images, which need 450 frames.
  EXPECT_TRUE(world.StepUntil([&] { return ++frames, flow->Index() == 1; }, 600));
  flow->Dispose();
  EXPECT_EQ(engine::FindObjectOfType<ImageSequenceView>(), nullptr) << "released";
  return frames;
}

TEST_F(RootStatesTest, OneSplashImageStaysForTwoAndAHalfSeconds) {
  const int frames = SplashFrames(*this, world, 1, flow, context.get());
  EXPECT_GE(frames, 150);
  EXPECT_LE(frames, 155) << "the view's load, then the open and 2.5 s (150 frames)";
}

TEST_F(RootStatesTest, ThreeSplashImagesEachStayForTwoAndAHalfSeconds) {
  const int frames = SplashFrames(*this, world, 3, flow, context.get());
  // Three images of 2.5 s at 60 frames a second make 450 frames; the nine more allow for loading
  // and opening.
  EXPECT_GE(frames, 450);
  EXPECT_LE(frames, 459);
}

TEST_F(RootStatesTest, QuitFinishesTheRootFlowAndAsksToQuitWithZeroInTheSameFrame) {
  flow = RootFlow::Create(context.get(), {std::make_shared<QuitState>()});
  engine::Task<> run = flow->RunAsync(engine::CancellationToken::None());
  // No frame is stepped between the start and this check, so the run has to complete inside the
  // call.
  EXPECT_TRUE(run.IsCompleted()) << "the root flow's run ends with the quit state's";
  EXPECT_EQ(flow->Status(), GameFlowStatus::Finished);
  EXPECT_TRUE(engine::Application::IsQuitRequested());
  EXPECT_EQ(engine::Application::ExitCode(), 0);
}

}  // namespace
}  // namespace game
