// The screen follows the real window: a full-screen toggle the window system made shows in
// Screen::FullScreen at once, and a resolution change reaches the drawable, the cameras and the
// canvas scaling by the next frame.

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/app/Window.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/render/GlTestSupport.h"

namespace engine {
namespace {

// Runs the engine against a real 640 x 360 window and a GL backend. The window is the Screen's
// driver, and its events are pumped in the loop's Events phase, so what the window system did is
// seen during a Step. One test changes the window through SDL behind the engine's back and reads
// the mode; the other asks the Screen for a new size and follows it to the camera, the canvas and
// the pixels read back.
class ScreenModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    WindowSettings settings;
    settings.width = 640;
    settings.height = 360;
    // If this fails, the assert leaves SetUp and the test body doesn't run, but TearDown still
    // does, with the later members null.
    m_window = Window::Open(settings, error);
    ASSERT_NE(m_window, nullptr) << error;
    KeepGlDriversLoaded();
    m_renderer = std::make_shared<GlRenderBackend>();
    Screen::SetDriver(m_window.get());
    RenderSystem::SetBackend(m_renderer);
    m_world = std::make_unique<testing::TestWorld>();
    m_world->GetEngine().Loop().Add(LoopPhase::Events, 0, [this] { m_window->PumpEvents(&m_world->GetEngine()); });
  }
  void TearDown() override {
    // The order matters. The world goes first because its loop holds a callback that uses
    // m_window. The global backend and driver are cleared before their objects, as the Screen was
    // given only a raw pointer, and the renderer goes before the window it draws to.
    m_world.reset();
    RenderSystem::SetBackend(nullptr);
    Screen::SetDriver(nullptr);
    m_renderer.reset();
    m_window.reset();
  }
  // Steps until the drawable has the size (the window system answers a resize on a later frame).
  bool StepUntilSize(int width, int height) {
    // Gives up after 120 steps with 5 ms pauses, so at least 0.6 s, and returns false rather than
    // hanging when the size never comes.
    for (int i = 0; i < 120; ++i) {
      m_world->Step(1);
      if (Screen::Width() == width && Screen::Height() == height) return true;
      SDL_Delay(5);
    }
    return false;
  }

  std::unique_ptr<Window> m_window;
  std::shared_ptr<GlRenderBackend> m_renderer;
  std::unique_ptr<testing::TestWorld> m_world;
};

TEST_F(ScreenModeTest, AFullScreenToggleByTheWindowSystemShowsInTheScreenMode) {
  // Opening the window left its GL context current on this thread, which is how the test gets at
  // the SDL handle.
  SDL_Window* native = SDL_GL_GetCurrentWindow();
  ASSERT_NE(native, nullptr);
  m_world->Step(1);
  EXPECT_FALSE(Screen::FullScreen());

  ASSERT_EQ(SDL_SetWindowFullscreen(native, SDL_WINDOW_FULLSCREEN_DESKTOP), 0) << SDL_GetError();
  m_world->Step(1);
  EXPECT_TRUE(Screen::FullScreen());
  EXPECT_EQ(Screen::GetFullScreenMode(), FullScreenMode::FullScreenWindow);

  ASSERT_EQ(SDL_SetWindowFullscreen(native, 0), 0) << SDL_GetError();
  m_world->Step(1);
  EXPECT_FALSE(Screen::FullScreen());
  EXPECT_EQ(Screen::GetFullScreenMode(), FullScreenMode::Windowed);
}

TEST_F(ScreenModeTest, AResolutionChangeResizesDrawableCamerasAndCanvasScaling) {
  auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
  GameObject* canvasObject = GameObject::CreateWithTransform("Canvas", new ui::RectTransform());
  auto* canvas = canvasObject->AddComponent<ui::Canvas>();
  auto* scaler = canvasObject->AddComponent<ui::CanvasScaler>();
  scaler->SetUiScaleMode(ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1280, 720});
  ASSERT_TRUE(StepUntilSize(640, 360));
  // 640/1280 and 360/720 are both 0.5. The window and the reference have the same shape, so it
  // makes no difference how the scaler weighs width against height.
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);

  Screen::SetResolution(960, 540, FullScreenMode::Windowed);
  ASSERT_TRUE(StepUntilSize(960, 540)) << Screen::Width() << "x" << Screen::Height();
  // The size may have arrived late in the last step, so cameras and canvas get one more frame to
  // take it up.
  m_world->Step(1);
  EXPECT_FLOAT_EQ(camera->PixelRect().width, 960.0f);
  EXPECT_FLOAT_EQ(camera->PixelRect().height, 540.0f);
  // 960/1280 = 540/720 = 0.75.
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.75f);
  Ref<Texture2D> picture = MakeObject<Texture2D>(Screen::Width(), Screen::Height());
  EXPECT_TRUE(m_renderer->ReadPixels(*picture));
  EXPECT_EQ(picture->Width(), 960);
}

}  // namespace
}  // namespace engine
