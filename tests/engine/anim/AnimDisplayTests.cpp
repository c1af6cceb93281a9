// Animation and particles through a real window: a clip recolouring a cube, a particle burst.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/VideoClip.h"
#include "engine/anim/VideoPlayer.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/app/Window.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestWorld.h"
#include "tests/engine/render/GlTestSupport.h"

namespace engine {
namespace {

// Runs a clip, a particle burst and a video player in a 320 x 240 window and judges them by the
// pixels read back. The fixture builds the window, the backend, a world of 0.1 s steps and a
// camera that clears to blue. A test adds its object, steps the world and calls Frame, which takes
// one more step before it reads. That extra step counts in the expected times, and a blue pixel
// means nothing was drawn there.
constexpr int Width = 320, Height = 240;

class AnimDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    WindowSettings settings;
    settings.width = Width;
    settings.height = Height;
    m_window = Window::Open(settings, error);
    // A failure here skips the test body but not TearDown, which copes with the members still
    // being null.
    ASSERT_NE(m_window, nullptr) << error;
    KeepGlDriversLoaded();
    m_renderer = std::make_shared<GlRenderBackend>();
    // Screen and RenderSystem get their driver and backend before the world exists, so its objects
    // find both in place.
    Screen::SetDriver(m_window.get());
    RenderSystem::SetBackend(m_renderer);
    m_world = std::make_unique<testing::TestWorld>(0.1f);
    GameObject* cam = GameObject::Create("Camera");
    cam->GetTransform()->SetPosition({0, 0, -4});
    auto* c = cam->AddComponent<Camera>();
    c->SetClearFlags(CameraClearFlags::SolidColor);
    c->SetBackgroundColor(Color::Blue());
    m_camera = cam;
  }
  void TearDown() override {
    // The reverse of SetUp: the world goes while backend and window still stand, and Screen drops
    // its raw pointer before the window is destroyed.
    m_world.reset();
    RenderSystem::SetBackend(nullptr);
    Screen::SetDriver(nullptr);
    m_renderer.reset();
    m_window.reset();
  }
  Ref<Texture2D> Frame(const char* shot) {
    // A test that stepped n times is therefore pictured at n + 1 steps.
    m_world->Step(1);
    Ref<Texture2D> picture = MakeObject<Texture2D>(Screen::Width(), Screen::Height());
    EXPECT_TRUE(m_renderer->ReadPixels(*picture));
    picture->WritePNG(std::string(TM_SHOT_DIR) + "/" + shot + ".png");
    return picture;
  }
  std::unique_ptr<Window> m_window;
  std::shared_ptr<GlRenderBackend> m_renderer;
  std::unique_ptr<testing::TestWorld> m_world;
  // Not owned here; the video test passes it on as its target camera.
  GameObject* m_camera = nullptr;
};

::testing::AssertionResult Near(Color32 got, int r, int g, int b) {
  // Each channel may be off by 10 of 255, which absorbs rounding; alpha is not compared.
  auto near = [](int x, int y) { return std::abs(x - y) <= 10; };
  if (near(got.r, r) && near(got.g, g) && near(got.b, b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << "), expected ("
                                       << r << ", " << g << ", " << b << ")";
}

TEST_F(AnimDisplayTest, AClipRecoloursACube) {
  GameObject* cube = GameObject::Create("Cube");
  cube->AddComponent<MeshFilter>()->SetPrimitive(PrimitiveType::Cube);
  auto* renderer = cube->AddComponent<MeshRenderer>();
  Ref<Material> unlit = MakeObject<Material>(Shader::Get(ShaderKind::Unlit));
  renderer->SetSharedMaterial(unlit.Get());
  // Red to green over 1 s, then held.
  auto* animator = cube->AddComponent<Animator>();
  animator->SetRuntimeAnimatorController(AnimatorController::FromJson(R"({ "layers": [ { "name": "Base Layer",
      "states": [ { "name": "Fade", "clip": { "curves": [
        { "type": "MeshRenderer", "property": "material._Color.r", "keys": [[0, 1], [1, 0]] },
        { "type": "MeshRenderer", "property": "material._Color.g", "keys": [[0, 0], [1, 1]] },
        { "type": "MeshRenderer", "property": "material._Color.b", "keys": [[0, 0], [1, 0]] } ] } } ] } ] })")
                                             .Get());
  // Frame's own step is the first one: red is 0.9 x 255 = 229 and green 0.1 x 255 = 25.
  EXPECT_TRUE(Near(Frame("clip-start")->GetPixel(Width / 2, Height / 2), 229, 25, 0));  // 0.1 s in
  // Three steps and Frame's make 0.5 s in all, where red and green cross at 127.
  m_world->Step(3);
  EXPECT_TRUE(Near(Frame("clip-middle")->GetPixel(Width / 2, Height / 2), 127, 127, 0));
  // Now 1.1 s in, past the last keys at 1 s.
  m_world->Step(5);
  const Ref<Texture2D> end = Frame("clip-end");
  EXPECT_TRUE(Near(end->GetPixel(Width / 2, Height / 2), 0, 255, 0));
  EXPECT_TRUE(Near(end->GetPixel(3, 3), 0, 0, 255));
  // The drawn red is 0 by now, so a 1 here shows that the clip left the shared material alone.
  EXPECT_FLOAT_EQ(unlit->Color().r, 1.0f);
}

TEST_F(AnimDisplayTest, AParticleBurstDrawsSquaresThatFadeOut) {
  GameObject* go = GameObject::Create("Burst");
  // Inactive while it is set up, so the burst at time 0 cannot play with default settings.
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->SetRandomSeed(3);
  ps->Main().startLifetime = 1;
  ps->Main().startSpeed = 1.5f;
  ps->Main().startSize = 0.3f;
  ps->Main().startColor = Color(1, 1, 0, 1);
  ps->Main().loop = false;
  ps->Emission().rateOverTime = 0;
  ps->Emission().bursts = {{0, 60, 1, 0.01f, 1}};
  ps->Shape().shapeType = ParticleSystemShapeType::Sphere;
  ps->Shape().radius = 0.1f;
  ps->ColorOverLifetime().enabled = true;
  ps->ColorOverLifetime().keys = {{0, Color::White()}, {1, Color(1, 1, 1, 0)}};
  go->SetActive(true);  // plays on activation
  // With Frame's step this is about 0.3 s into a 1 s life: alpha near 0.7 gives roughly (178, 178,
  // 76) over blue, within the limits of the yellow count.
  m_world->Step(2);
  const Ref<Texture2D> burst = Frame("particles-burst");
  EXPECT_EQ(ps->ParticleCount(), 60);
  // Yellow squares spread around the centre over the blue clear.
  int yellow = 0;
  // Every second pixel both ways is a quarter of the picture, so 100 hits stand for about 400
  // pixels.
  for (int y = 0; y < Height; y += 2) {
    for (int x = 0; x < Width; x += 2) {
      const Color32 p = burst->GetPixel(x, y);
      if (p.r > 150 && p.g > 150 && p.b < 120) ++yellow;
    }
  }
  EXPECT_GT(yellow, 100);
  EXPECT_TRUE(Near(burst->GetPixel(2, 2), 0, 0, 255));
  // This passes the 1 s lifetime, and with no loop and a zero rate nothing replaces the dead
  // particles.
  m_world->Step(10);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_TRUE(Near(Frame("particles-gone")->GetPixel(Width / 2, Height / 2), 0, 0, 255));
}

TEST_F(AnimDisplayTest, AVideoFrameAtAlphaHalfCoversTheCameraOverItsBackground) {
  GameObject* screen = GameObject::Create("Screen");
  auto* player = screen->AddComponent<VideoPlayer>();
  player->SetPlayOnAwake(false);
  player->SetAudioOutputMode(VideoAudioOutputMode::None);
  player->SetClip(AssetDatabase::Load<VideoClip>("movies/showcase").Get());
  player->SetRenderMode(VideoRenderMode::CameraNearPlane);
  player->SetTargetCamera(m_camera);
  player->SetTargetCameraAlpha(0.5f);
  player->SetTime(1.5);  // the green second
  player->Prepare();
  // Play is not called: the test waits for the frame at the time set above, so the picture does
  // not hang on decoding speed.
  player->WaitForFrame();
  Ref<Texture2D> shot = Frame("video_alpha_half");
  // Half the movie's (40, 180, 90) over the blue background.
  EXPECT_TRUE(Near(shot->GetPixel(Width / 2, Height / 2), 20, 90, 172));
  // A pixel near the corner has the same mix, so the video fills the view and not only its middle.
  EXPECT_TRUE(Near(shot->GetPixel(4, Height - 4), 20, 90, 172));
  player->Stop();
  Ref<Texture2D> after = Frame("video_stopped");
  EXPECT_TRUE(Near(after->GetPixel(Width / 2, Height / 2), 0, 0, 255));
}

}  // namespace
}  // namespace engine
