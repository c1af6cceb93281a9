// The environment scene, loaded from its encrypted bundle, drawn through a real window: the
// panorama sky above and the backdrop in front.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/Window.h"
#include "engine/assets/Addressables.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestWorld.h"
#include "tests/engine/render/GlTestSupport.h"

namespace game {
namespace {

::testing::AssertionResult PixelNear(const engine::Texture2D& t, int x, int y, engine::Color32 want, int tolerance) {
  // Each colour channel is compared on its own and alpha is ignored. With a wanted 235 and a
  // tolerance of 12, values from 223 to 247 pass.
  const engine::Color32 got = t.GetPixel(x, y);
  auto near = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
  if (near(got.r, want.r) && near(got.g, want.g) && near(got.b, want.b)) return ::testing::AssertionSuccess();
  // The casts print the channels as numbers, because a byte-sized value would be streamed as a
  // character.
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << int(got.r) << ", " << int(got.g) << ", "
                                       << int(got.b) << "), expected (" << int(want.r) << ", " << int(want.g) << ", "
                                       << int(want.b) << ")";
}

TEST(EnvironmentDisplayTest, TheSceneFromTheEncryptedBundleShowsSkyAndBackdrop) {
  std::string error;
  engine::WindowSettings settings;
  settings.width = 320;
  settings.height = 240;
  // The window comes first because the renderer's OpenGL calls need its context.
  auto window = engine::Window::Open(settings, error);
  ASSERT_NE(window, nullptr) << error;
  engine::KeepGlDriversLoaded();
  auto renderer = std::make_shared<engine::GlRenderBackend>();
  engine::Screen::SetDriver(window.get());
  engine::RenderSystem::SetBackend(renderer);
  {
    // The world lives in an inner scope, so its objects are destroyed while the renderer and the
    // window still exist.
    engine::testing::TestWorld world;
    engine::GameObject* cameraObject = engine::GameObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // Pixels that no object covers show the skybox, which the sky checks below depend on.
    camera->SetClearFlags(engine::CameraClearFlags::Skybox);

    auto scene = engine::Addressables::LoadSceneAsync("scenes/environment", engine::LoadSceneMode::Additive);
    ASSERT_TRUE(world.StepUntil([&] { return scene.IsDone(); }, 10));
    ASSERT_EQ(scene.Status(), engine::AsyncOperationStatus::Succeeded) << scene.OperationExceptionText();

    // One more step draws a frame with the loaded scene in it before the pixels are read.
    world.Step();
    engine::Ref<engine::Texture2D> picture = engine::MakeObject<engine::Texture2D>(engine::Screen::Width(), engine::Screen::Height());
    ASSERT_TRUE(renderer->ReadPixels(*picture));
    // The picture is written before the colour checks, so it is available even when they fail.
    if (const char* out = std::getenv("TM_ENVIRONMENT_SCREENSHOT")) picture->WritePNG(out);
    // Row 0 is the bottom of the picture. Near the top: the evening sky of the panorama.
    EXPECT_TRUE(PixelNear(*picture, 160, 225, engine::Color32(235, 150, 80, 255), 12));
    // A second point near the left edge shows that the sky spans the width and not just the
    // middle.
    EXPECT_TRUE(PixelNear(*picture, 20, 230, engine::Color32(235, 150, 80, 255), 12));
    // Ahead, below the horizon: the unlit backdrop.
    EXPECT_TRUE(PixelNear(*picture, 160, 100, engine::Color32(46, 107, 82, 255), 12));
    // Below the backdrop's lower edge: the dusk half of the panorama.
    EXPECT_TRUE(PixelNear(*picture, 160, 5, engine::Color32(70, 45, 95, 255), 12));
    scene.Release();
  }
  // The renderer and the window are detached before they are destroyed, as Screen was given only a
  // raw pointer. The renderer goes before the window so that the context is still there while it
  // is torn down.
  engine::RenderSystem::SetBackend(nullptr);
  engine::Screen::SetDriver(nullptr);
  renderer.reset();
  window.reset();
}

}  // namespace
}  // namespace game
