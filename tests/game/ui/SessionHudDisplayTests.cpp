// Both HUDs in a real window: mode A during a chain with its lineup, mode B with its time, and mode
// A's pause menu. Every counter and the lineup icons draw pixels of their own. The pictures are
// written to the build tree's screenshots/ folder.

#include <gtest/gtest.h>

#include <string>

#include "engine/app/Window.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/ObjectAssetCache.h"
#include "game/services/save/SaveManager.h"
#include "game/ui/AnimatorFlagPanel.h"
#include "game/ui/PlatformTextTables.h"
#include "game/ui/ScreenViewExtensions.h"
#include "tests/engine/render/GlTestSupport.h"
#include "tests/game/ui/DataViewFixtures.h"

namespace game {
namespace {

using namespace engine;

// Pixels inside the part's rectangle brighter than the HUD's dark boxes.
int BrightPixels(Texture2D& picture, Component* c) {
  // Corner 0 is the bottom left, 1 the top left and 2 the top right. World coordinates are used
  // directly as pixel coordinates, which relies on the canvas mapping one unit to one pixel of the
  // window. The upper bounds are left out of the loops.
  const auto corners = static_cast<ui::RectTransform*>(c->GetTransform())->GetWorldCorners();
  int count = 0;
  for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[1].y); ++y) {
    for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); ++x) {
      const Color32 p = picture.GetPixel(x, y);
      // Blue is ignored, so white and yellow drawing both count: (200, 200, 0) is bright, while
      // (0, 0, 255) is not.
      if (p.r > 150 && p.g > 150) ++count;
    }
  }
  return count;
}

// Runs the HUDs on a real window and GL backend. SetUp builds from the window up to the world,
// Open brings a view to its fully opened state, and Shoot turns the current frame into a picture
// that BrightPixels can examine. The pixel counts show that a part draws something, not that its
// digits are right.
class SessionHudDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    WindowSettings settings;
    settings.width = 1280;
    settings.height = 720;
    window = Window::Open(settings, error);
    // Stops here with the reason from Open, before the window is handed to Screen as a driver.
    ASSERT_NE(window, nullptr) << error;
    KeepGlDriversLoaded();
    renderer = std::make_shared<GlRenderBackend>();
    Screen::SetDriver(window.get());
    RenderSystem::SetBackend(renderer);
    world = std::make_unique<engine::testing::TestWorld>();
    // A fatal failure inside a helper ends only that helper; the wrapper ends SetUp as well.
    ASSERT_NO_FATAL_FAILURE(testing::LoadShippedObjects(*world));
    ASSERT_NO_FATAL_FAILURE(testing::LoadSave(*world));
  }
  void TearDown() override {
    // The world goes first, while the backend and window it draws with still exist. Screen holds a
    // plain pointer to the window, so it is cleared before the window is destroyed. This also runs
    // after a SetUp that stopped early, where resetting an empty pointer does nothing.
    world.reset();
    RenderSystem::SetBackend(nullptr);
    Screen::SetDriver(nullptr);
    renderer.reset();
    window.reset();
  }
  // Loads the view, gives it one frame to start, then plays its opening to the end so that
  // pictures do not catch it halfway. EXPECT is used because the ASSERT macros cannot return from
  // a function with a result.
  template <class THud>
  THud* Open(const std::string& key) {
    Task<LoadedView<THud>> task = ScreenViewExtensions::LoadViewAsync<THud>(key, {});
    EXPECT_TRUE(world->StepUntil([&] { return task.IsCompleted(); }, 30));
    THud* hud = task.GetResult().View.Get();
    world->Step(1);
    Task<> open = hud->PlayAsync(true, {});
    EXPECT_TRUE(world->StepUntil([&] { return open.IsCompleted(); }, 120));
    return hud;
  }
  Ref<Texture2D> Shoot(const std::string& name) {
    // Two frames pass first, so values set just before the call are in the picture. A picture of
    // the same name is overwritten.
    world->Step(2);
    Ref<Texture2D> picture = MakeObject<Texture2D>(Screen::Width(), Screen::Height());
    EXPECT_TRUE(renderer->ReadPixels(*picture));
    std::filesystem::create_directories(TM_SCREENSHOT_DIR);
    picture->WritePNG(std::filesystem::path(TM_SCREENSHOT_DIR) / (name + ".png"));
    return picture;
  }
  static Component* Part(Component* hud, const std::string& path) { return hud->GetTransform()->Find(path); }

  std::unique_ptr<Window> window;
  std::shared_ptr<GlRenderBackend> renderer;
  std::unique_ptr<engine::testing::TestWorld> world;
};

TEST_F(SessionHudDisplayTest, BothHudsShowTheirCountersLineupAndTime) {
  SessionHud* hud = Open<SessionHud>(PlatformTextTables::ModeA().ModeAHudKey);
  ASSERT_NE(hud, nullptr);
  // Kind 3 ends a chain and sets the total to 12480, so the total is filled before a new chain
  // begins.
  hud->SetValue(HudCommand(3, 1, 0, 12480, 0, 1.0f));
  hud->SetValue(HudNumberValue{98765});
  hud->SetValue(LineupRefreshValue{});
  world->Step(1);
  // Kind 1 starts a chain and brings up its popup, then kind 2 raises it to 160 with a factor of
  // 1.5.
  hud->SetValue(HudCommand(1, 1, 12480, 12480, 40, 1.0f));
  hud->SetValue(HudCommand(2, 3, 12480, 12480, 160, 1.5f));
  // Longer than the counters' 0.2 s roll, so the popup and the numbers have settled in the
  // picture.
  world->StepSeconds(0.6f);
  Ref<Texture2D> a = Shoot("hud-mode-a");
  EXPECT_GT(BrightPixels(*a, Part(hud, "ScoreBox/Total")), 100) << "the total";
  EXPECT_GT(BrightPixels(*a, Part(hud, "BestBox/Best")), 60) << "the best score";
  EXPECT_GT(BrightPixels(*a, Part(hud, "ChainPopup/Chain")), 100) << "the chain";
  EXPECT_GT(BrightPixels(*a, Part(hud, "BonusB/BonusFactor")), 40) << "the factor";
  for (int i = 0; i < 11; ++i) {
    EXPECT_NE(hud->LineupIcons()[static_cast<size_t>(i)]->GetSprite(), nullptr) << i;
  }

  // A flying icon reaches its lineup slot.
  hud->SetValue(LineupFlyValue{6});
  world->StepSeconds(0.3f);
  // Taken 0.3 s into the flight for viewing alone; the arrival is checked 0.9 s after the start.
  Shoot("hud-mode-a-flying");
  world->StepSeconds(0.6f);
  PositionBlendEffect* flying = nullptr;
  // The false argument skips inactive objects, which leaves the icon in flight among the pooled
  // ones. With several active icons the loop would keep the last.
  for (PositionBlendEffect* icon : Part(hud, "IconPool")->GetGameObject()->GetComponentsInChildren<PositionBlendEffect>(false)) flying = icon;
  ASSERT_NE(flying, nullptr);
  // The icon's parent is the slot, and world positions are compared because the flying icon lives
  // under a different parent.
  const Vector3 slot = hud->LineupIcons()[6]->GetTransform()->Parent()->Position();
  EXPECT_LT((flying->GetTransform()->Position() - slot).Magnitude(), 1.0f);

  // The pause menu over the HUD.
  Task<> pause = hud->PauseMenu()->PlayAsync(true, {});
  world->StepSeconds(0.4f);
  Ref<Texture2D> p = Shoot("hud-mode-a-pause");
  for (int i = 0; i < 5; ++i) {
    EXPECT_GT(BrightPixels(*p, Part(hud, "PauseMenu/Window/Entries/Entry" + std::to_string(i) + "/Label")), 60) << i;
  }
  Object::Destroy(hud->GetGameObject());
  // The step lets the destruction take effect, so mode A cannot lend its pixels to mode B's
  // picture.
  world->Step(1);

  AnimatorFlagPanel* b = Open<AnimatorFlagPanel>(PlatformTextTables::ModeB().ModeBHudKey);
  ASSERT_NE(b, nullptr);
  b->Show();
  // 125.3 s is drawn as 2:05, the fraction being dropped.
  b->SetValue(RemainingTimeValue{125.3f});
  b->SetValue(BonusSecondsValue{5});
  b->SetValue(LineupRefreshValue{});
  world->StepSeconds(0.3f);
  Ref<Texture2D> picture = Shoot("hud-mode-b");
  EXPECT_GT(BrightPixels(*picture, Part(b, "TimeBox/Time")), 100) << "the time";
  // The logs are not cleared during the test, so errors from loading either HUD count as well.
  EXPECT_EQ(world->CountLogs(LogType::Error) + world->CountLogs(LogType::Exception), 0);
}

}  // namespace
}  // namespace game
