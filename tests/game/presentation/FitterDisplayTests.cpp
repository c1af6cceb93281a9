// The 16:9 fitter through a real window: a window of the 2560x1080 shape shows side bars.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/Window.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestWorld.h"
#include "game/presentation/CameraAspectFitter.h"
#include "game/services/steam/SteamClientHost.h"
#include "tests/engine/render/GlTestSupport.h"

namespace game {
namespace {

// 1280x540 has the shape of 2560x1080 and fits the virtual display the tests run on.
constexpr int Width = 1280, Height = 540;

bool Near(engine::Color32 c, int r, int g, int b) {
  return std::abs(c.r - r) <= 10 && std::abs(c.g - g) <= 10 && std::abs(c.b - b) <= 10;
}

TEST(FitterDisplayTest, AWideWindowGetsBarsLeftAndRight) {
  std::string error;
  engine::WindowSettings settings;
  settings.width = Width;
  settings.height = Height;
  auto window = engine::Window::Open(settings, error);
  ASSERT_NE(window, nullptr) << error;
  engine::KeepGlDriversLoaded();
  auto renderer = std::make_shared<engine::GlRenderBackend>();
  engine::Screen::SetDriver(window.get());
  engine::RenderSystem::SetBackend(renderer);
  {
    engine::testing::TestWorld world;
    auto* camera = engine::GameObject::Create("cam")->AddComponent<engine::Camera>();
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(engine::Color::Red());
    engine::GameObject::Create("fitter")->AddComponent<CameraAspectFitter>()->SetCamera(camera);
    world.Step(3);
    auto picture = engine::MakeObject<engine::Texture2D>(engine::Screen::Width(), engine::Screen::Height());
    ASSERT_TRUE(renderer->ReadPixels(*picture));
    picture->WritePNG(std::string(TM_SHOT_DIR) + "/fitter-wide.png");
    // The picture is 0.75 of the width, centred: 160 px bars on each side.
    EXPECT_TRUE(Near(picture->GetPixel(Width / 2, Height / 2), 255, 0, 0));
    EXPECT_TRUE(Near(picture->GetPixel(170, Height / 2), 255, 0, 0));
    EXPECT_TRUE(Near(picture->GetPixel(Width - 170, Height / 2), 255, 0, 0));
    EXPECT_FALSE(Near(picture->GetPixel(150, Height / 2), 255, 0, 0));
    EXPECT_FALSE(Near(picture->GetPixel(Width - 150, Height / 2), 255, 0, 0));
  }
  engine::RenderSystem::SetBackend(nullptr);
  engine::Screen::SetDriver(nullptr);
  renderer.reset();
  window.reset();
}

}  // namespace
}  // namespace game
