// Rendering through a real window and OpenGL: pixels are read back and compared with a tolerance.

#include <gtest/gtest.h>

#include <cmath>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/app/Window.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/UniversalAdditionalCameraData.h"
#include "engine/testing/TestWorld.h"
#include "tests/engine/render/GlTestSupport.h"

namespace engine {
namespace {

// Draws small scenes through a real window and OpenGL backend, reads the frame back and checks
// chosen pixels. The fixture opens the window, installs it and the renderer as global drivers, and
// creates a world on top; Frame steps that world once and returns the picture. Tests build cameras
// and cubes with the static helpers, then compare pixels through PixelIs. Sample positions are
// worked out from this window size or projected by the camera, and row 0 is the bottom of the
// picture.
constexpr int WindowWidth = 320;
constexpr int WindowHeight = 240;

class GlRenderTest : public ::testing::Test {
 protected:
  // The window comes first, as OpenGL work needs its context, and the world last, once screen and
  // renderer are in place. If the window fails to open, the ASSERT skips the test body but
  // TearDown still runs, with the other pointers still null.
  void SetUp() override {
    std::string error;
    WindowSettings settings;
    settings.width = WindowWidth;
    settings.height = WindowHeight;
    m_window = Window::Open(settings, error);
    ASSERT_NE(m_window, nullptr) << error;
    KeepGlDriversLoaded();
    m_renderer = std::make_shared<GlRenderBackend>();
    Screen::SetDriver(m_window.get());
    RenderSystem::SetBackend(m_renderer);
    m_world = std::make_unique<testing::TestWorld>();
  }

  // Undoes SetUp in reverse. The world goes while the renderer is still installed, the global
  // pointers are cleared before their targets die, and the window goes last so that the renderer
  // is released while the context exists.
  void TearDown() override {
    m_world.reset();
    RenderSystem::SetBackend(nullptr);
    Screen::SetDriver(nullptr);
    m_renderer.reset();
    m_window.reset();
  }

  // Renders one frame and reads it back.
  Ref<Texture2D> Frame() {
    m_world->Step(1);
    Ref<Texture2D> picture = MakeObject<Texture2D>(Screen::Width(), Screen::Height());
    // EXPECT rather than ASSERT, since gtest's fatal assertions cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(m_renderer->ReadPixels(*picture));
    return picture;
  }

  // The camera is left unrotated and so looks along +Z; tests put it at negative z to see objects
  // near the origin. The solid clear colour makes uncovered pixels predictable.
  static Camera* MakeCamera(const char* name, Vector3 position, Color clear) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(position);
    auto* cam = go->AddComponent<Camera>();
    cam->SetClearFlags(CameraClearFlags::SolidColor);
    cam->SetBackgroundColor(clear);
    return cam;
  }

  // A unit cube centred on its position, so at the origin its face towards the camera is at z =
  // -0.5. Tests keep the material's Ref in a local for as long as they render.
  static MeshRenderer* MakeCube(const char* name, Vector3 position, Material* material, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->GetTransform()->SetPosition(position);
    go->AddComponent<MeshFilter>()->SetPrimitive(PrimitiveType::Cube);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(material);
    return r;
  }

  // Ignores lights, so a covered pixel shows exactly the material's colour.
  static Ref<Material> Unlit(Color c) {
    Ref<Material> m = MakeObject<Material>(Shader::Get(ShaderKind::Unlit));
    m->SetColor(c);
    return m;
  }

  // Declared in the order they are created; C++ destroys members in reverse, which matches
  // TearDown.
  std::unique_ptr<Window> m_window;
  std::shared_ptr<GlRenderBackend> m_renderer;
  std::unique_ptr<testing::TestWorld> m_world;
};

// Colour of a pixel compared per channel with a tolerance of 8 (of 255).
::testing::AssertionResult PixelIs(const Texture2D& t, int x, int y, Color32 want) {
  const Color32 got = t.GetPixel(x, y);
  // A difference of 8 passes and 9 fails. Alpha is not compared.
  auto near = [](int a, int b) { return std::abs(a - b) <= 8; };
  if (near(got.r, want.r) && near(got.g, want.g) && near(got.b, want.b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << int(got.r) << ", " << int(got.g)
                                       << ", " << int(got.b) << "), expected (" << int(want.r) << ", "
                                       << int(want.g) << ", " << int(want.b) << ")";
}

const Color32 Red32(255, 0, 0, 255), Green32(0, 255, 0, 255), Blue32(0, 0, 255, 255), White32(255, 255, 255, 255),
    Black32(0, 0, 0, 255);

TEST_F(GlRenderTest, LitRedCubeBeforeBlueClearShowsRedAtCentreAndBlueAtCorner) {
  MakeCamera("Camera", {0, 0, -3}, Color::Blue());
  GameObject* sun = GameObject::Create("Sun");
  auto* light = sun->AddComponent<Light>();
  light->SetType(LightType::Directional);
  light->SetIntensity(1.0f);
  // Without ambient light the sun alone accounts for the brightness, which the second half of the
  // test relies on.
  RenderSettings::SetAmbientLight(Color::Black());
  Ref<Material> red = MakeObject<Material>();  // Lit
  red->SetColor(Color::Red());
  MakeCube("Cube", {0, 0, 0}, red.Get());

  Ref<Texture2D> picture = Frame();
  // The light shines along +Z onto the face turned to the camera: full red there.
  EXPECT_TRUE(PixelIs(*picture, WindowWidth / 2, WindowHeight / 2, Red32));
  EXPECT_TRUE(PixelIs(*picture, 2, 2, Blue32));
  EXPECT_TRUE(PixelIs(*picture, WindowWidth - 3, WindowHeight - 3, Blue32));

  light->SetEnabled(false);  // without light and ambient a lit surface is black
  picture = Frame();
  EXPECT_TRUE(PixelIs(*picture, WindowWidth / 2, WindowHeight / 2, Black32));
}

TEST_F(GlRenderTest, TheDirectionalLightsShadowDarkensTheGroundBesideTheCubeWithASoftEdge) {
  // Close above the shadow's far edge (x = 2), looking straight down.
  Camera* cam = MakeCamera("Camera", {2, 0.6f, 0}, Color::Blue());
  cam->GetTransform()->SetRotation(Quaternion::Euler(90, 0, 0));  // straight down: +X right, +Z up
  GameObject* sun = GameObject::Create("Sun");
  sun->AddComponent<Light>()->SetType(LightType::Directional);
  // At this 45 degree slope a point at (x, y) casts its shadow at x + y. The cube spans x -0.5 to
  // 0.5 and y 0.5 to 1.5, so its shadow runs from x = 0 to 0.5 + 1.5 = 2.
  sun->GetTransform()->SetForward(Vector3(1, -1, 0).Normalized());  // shadows fall towards +X
  RenderSettings::SetAmbientLight(Color::Black());
  Ref<Material> white = MakeObject<Material>();
  // Centred at -0.05 and 0.1 thick, so the ground's surface is at y = 0, 0.6 below the camera.
  MeshRenderer* ground = MakeCube("Ground", {0, -0.05f, 0}, white.Get());
  ground->GetTransform()->SetLocalScale({10, 0.1f, 10});
  MakeCube("Cube", {0, 1, 0}, white.Get());
  Ref<Texture2D> picture = Frame();
  // Half the picture's height covers 0.6 * tan(30°) = 0.346 m of ground, 30 degrees being half the
  // vertical field of view. That gives 120 / 0.346, about 346 pixels per metre.
  const float pixelsPerMetre = (WindowHeight / 2) / (0.6f * std::tan(30.0f * 3.14159265f / 180.0f));
  auto brightness = [&](float x) {
    const Color32 c =
        picture->GetPixel(static_cast<int>(WindowWidth / 2 + (x - 2.0f) * pixelsPerMetre), WindowHeight / 2);
    return static_cast<int>(c.r);
  };
  // Both samples lie 0.3 m from the shadow's edge, about 104 pixels, which keeps them inside the
  // picture and clear of the soft zone.
  const int lit = brightness(2.3f), shadowed = brightness(1.7f);
  EXPECT_GT(lit, 120) << "the ground away from the cube is lit";
  EXPECT_LT(shadowed, lit / 4) << "the ground beside the cube lies in its shadow";
  // Across the shadow's far edge (x = 2) the light comes in over a few pixels, not at once.
  int between = 0;
  // Moves about one pixel at a time over 0.1 m, roughly 35 samples. A hard edge would jump from
  // dark to lit and leave none in between.
  for (float x = 1.95f; x <= 2.05f; x += 1.0f / pixelsPerMetre) {
    const int b = brightness(x);
    if (b > shadowed + 10 && b < lit - 10) ++between;
  }
  EXPECT_GE(between, 1) << "a soft edge";
}

TEST_F(GlRenderTest, TwoCamerasWithViewportRectsSplitTheImage) {
  // Left half red, right half: a green camera on the top right quarter over a blue one.
  Camera* left = MakeCamera("Left", {0, 0, -3}, Color::Red());
  // The rect is x, y, width and height as fractions of the window, measured from the bottom left.
  left->SetRect({0, 0, 0.5f, 1});
  Camera* right = MakeCamera("Right", {0, 0, -3}, Color::Blue());
  right->SetRect({0.5f, 0, 0.5f, 1});
  Camera* corner = MakeCamera("Corner", {0, 0, -3}, Color::Green());
  corner->SetRect({0.5f, 0.5f, 0.5f, 0.5f});
  corner->SetDepth(1);  // after the blue one, which it partly covers

  Ref<Texture2D> picture = Frame();
  EXPECT_TRUE(PixelIs(*picture, WindowWidth / 4, WindowHeight / 2, Red32));
  // Two pixels either side of x = 160 check that the halves meet at the middle without a gap or
  // overlap.
  EXPECT_TRUE(PixelIs(*picture, WindowWidth / 2 - 2, WindowHeight - 2, Red32));
  EXPECT_TRUE(PixelIs(*picture, WindowWidth / 2 + 2, 2, Blue32));
  EXPECT_TRUE(PixelIs(*picture, WindowWidth * 3 / 4, WindowHeight / 4, Blue32));
  // The blue camera's rect covers this point too; green shows because the higher depth is drawn
  // later.
  EXPECT_TRUE(PixelIs(*picture, WindowWidth * 3 / 4, WindowHeight * 3 / 4, Green32));
}

TEST_F(GlRenderTest, OverlayCameraDrawsOverItsBaseEvenBehindItsGeometry) {
  constexpr int OverlayLayer = 8;
  Camera* base = MakeCamera("Base", {0, 0, -3}, Color::Blue());
  // The masks hold one bit per layer and do not overlap, so each camera draws exactly one of the
  // two cubes.
  base->SetCullingMask(1 << 0);
  Camera* overlay = MakeCamera("Overlay", {0, 0, -3}, Color::Black());
  overlay->SetCullingMask(1 << OverlayLayer);
  overlay->GetUniversalAdditionalCameraData()->SetRenderType(CameraRenderType::Overlay);
  // The overlay is drawn as part of its base camera's stack.
  base->GetUniversalAdditionalCameraData()->CameraStack()->push_back(Ref<Camera>(overlay));

  Ref<Material> green = Unlit(Color::Green());
  Ref<Material> red = Unlit(Color::Red());
  // The near cube's face is 2.5 from the camera and reaches about 125 pixels from the centre. The
  // far one, 4.5 away, reaches about 23. So 60 pixels to the right is green only, and the corner
  // is outside both.
  MakeCube("Near", {0, 0, 0}, green.Get())->GetTransform()->SetLocalScale({3, 3, 1});
  MakeCube("Far", {0, 0, 2}, red.Get(), OverlayLayer);  // further away, but drawn after a depth clear

  Ref<Texture2D> picture = Frame();
  EXPECT_TRUE(PixelIs(*picture, WindowWidth / 2, WindowHeight / 2, Red32));
  // Around it the base's picture stays: the overlay clears depth only.
  EXPECT_TRUE(PixelIs(*picture, WindowWidth / 2 + 60, WindowHeight / 2, Green32));
  EXPECT_TRUE(PixelIs(*picture, 2, 2, Blue32));
}

TEST_F(GlRenderTest, LineRendererPixelsLieOnItsLine) {
  struct Case {
    const char* name;
    bool worldSpace;
    Vector3 objectPosition;
  };
  const Case cases[] = {{"world", true, {0.7f, 0, 0}}, {"local", false, {0.7f, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh world, so the previous camera and line are gone. The explicit reset
    // matters: assignment alone would build the new world while the old one still existed.
    m_world.reset();
    m_world = std::make_unique<testing::TestWorld>();
    Camera* cam = MakeCamera("Camera", {0, 0, -5}, Color::Black());
    cam->SetOrthographic(true);
    // Half the height is 1 unit, so 120 pixels make a unit and the 0.06 wide line is about 7
    // pixels thick.
    cam->SetOrthographicSize(1.0f);
    GameObject* go = GameObject::Create("Line");
    go->GetTransform()->SetPosition(c.objectPosition);
    auto* line = go->AddComponent<LineRenderer>();
    line->SetUseWorldSpace(c.worldSpace);
    line->SetPositions({{-0.8f, -0.8f, 0}, {0.8f, 0.8f, 0}});
    line->SetWidth(0.06f);
    line->SetColor(Color::White());

    Ref<Texture2D> picture = Frame();
    // In world space the object's own position must have no effect; in local space it moves the
    // whole line.
    const Vector3 shift = c.worldSpace ? Vector3::Zero() : c.objectPosition;
    for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
      const Vector3 p = Vector3::Lerp({-0.8f, -0.8f, 0}, {0.8f, 0.8f, 0}, t) + shift;
      const Vector3 s = cam->WorldToScreenPoint(p);
      const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
      // The shifted line runs off the right edge: at t = 0.9, x is 0.64 + 0.7 = 1.34, just past
      // the visible 1.33.
      if (x < 0 || x >= WindowWidth) continue;
      EXPECT_TRUE(PixelIs(*picture, x, y, White32)) << "t = " << t;
      // Off the line (along its normal, beyond half the width) the clear colour shows.
      const Vector3 off = cam->WorldToScreenPoint(p + Vector3(-0.1f, 0.1f, 0));
      EXPECT_TRUE(PixelIs(*picture, static_cast<int>(off.x), static_cast<int>(off.y), Black32)) << "t = " << t;
    }
  }
}

TEST_F(GlRenderTest, MaterialInstanceColourShowsOnlyOnItsOwnRenderer) {
  Camera* cam = MakeCamera("Camera", {0, 0, -5}, Color::Black());
  Ref<Material> shared = Unlit(Color::Red());
  MeshRenderer* a = MakeCube("A", {-1.2f, 0, 0}, shared.Get());
  MakeCube("B", {1.2f, 0, 0}, shared.Get());

  // GetMaterial gives this renderer a material of its own, so the change does not reach B, which
  // still uses the shared one.
  a->GetMaterial()->SetColor(Color::Green());
  Ref<Texture2D> picture = Frame();
  const Vector3 pa = cam->WorldToScreenPoint({-1.2f, 0, 0});
  const Vector3 pb = cam->WorldToScreenPoint({1.2f, 0, 0});
  EXPECT_TRUE(PixelIs(*picture, static_cast<int>(pa.x), static_cast<int>(pa.y), Green32));
  EXPECT_TRUE(PixelIs(*picture, static_cast<int>(pb.x), static_cast<int>(pb.y), Red32));

  // A keeps its green because its instance no longer follows the shared material.
  shared->SetColor(Color::Blue());  // the shared material still reaches B only
  picture = Frame();
  EXPECT_TRUE(PixelIs(*picture, static_cast<int>(pa.x), static_cast<int>(pa.y), Green32));
  EXPECT_TRUE(PixelIs(*picture, static_cast<int>(pb.x), static_cast<int>(pb.y), Blue32));
}

TEST_F(GlRenderTest, FadeScalesAlphaAndEmissionAddsToTheColour) {
  Camera* cam = MakeCamera("Camera", {0, 0, -5}, Color::Blue());
  Ref<Material> faded = Unlit(Color::Red());
  faded->SetFloat(ShaderProperty::Surface(), 1);  // alpha blended
  MeshRenderer* a = MakeCube("A", {-1.2f, 0, 0}, faded.Get());
  Ref<Material> glowing = Unlit(Color::Black());
  MakeCube("B", {1.2f, 0, 0}, glowing.Get());
  const Vector3 pa = cam->WorldToScreenPoint({-1.2f, 0, 0});
  const Vector3 pb = cam->WorldToScreenPoint({1.2f, 0, 0});
  EXPECT_TRUE(PixelIs(*Frame(), static_cast<int>(pa.x), static_cast<int>(pa.y), Red32));  // no _Fade: opaque

  // Zero fade takes the alpha to 0, and blending then leaves the blue background. Without the
  // blended surface set above, alpha would not let it through.
  a->GetMaterial()->SetFloat(ShaderProperty::Fade(), 0);
  // The base colour is black, so any green seen here comes from emission alone.
  glowing->SetColor(ShaderProperty::EmissionColor(), Color::Green());
  Ref<Texture2D> picture = Frame();
  EXPECT_TRUE(PixelIs(*picture, static_cast<int>(pa.x), static_cast<int>(pa.y), Blue32));  // faded out
  EXPECT_TRUE(PixelIs(*picture, static_cast<int>(pb.x), static_cast<int>(pb.y), Green32));
}

TEST_F(GlRenderTest, SkyboxGradientShowsSkyAboveAndGroundBelow) {
  Ref<Material> sky = MakeObject<Material>(Shader::Get(ShaderKind::Skybox));
  sky->SetColor(ShaderProperty::SkyColor(), Color::Red());
  sky->SetColor(ShaderProperty::EquatorColor(), Color::Black());
  sky->SetColor(ShaderProperty::GroundColor(), Color::Blue());
  RenderSettings::SetSkybox(sky.Get());
  // The green clear colour occurs nowhere in the gradient, so it would reveal a sky that was not
  // drawn.
  Camera* cam = MakeCamera("Camera", {0, 0, 0}, Color::Green());
  cam->SetClearFlags(CameraClearFlags::Skybox);
  struct Case {
    float pitch;  // degrees; positive looks down
    Color32 centre;
  };
  // Looking straight up and straight down samples the two ends of the gradient, away from the
  // equator's colour.
  for (const Case& c : {Case{-90, Red32}, Case{90, Blue32}}) {
    cam->GetTransform()->SetEulerAngles({c.pitch, 0, 0});
    EXPECT_TRUE(PixelIs(*Frame(), WindowWidth / 2, WindowHeight / 2, c.centre)) << c.pitch;
  }
}

TEST_F(GlRenderTest, PointLightReachesOnlyWithinItsRange) {
  RenderSettings::SetAmbientLight(Color::Black());
  Camera* cam = MakeCamera("Camera", {0, 0, -10}, Color::Blue());
  Ref<Material> white = MakeObject<Material>();  // Lit
  MeshRenderer* wall = MakeCube("Wall", {0, 0, 0}, white.Get());
  // The wall spans x -4 to 4 with its front face at z = -0.05, so both sample points lie on its
  // surface.
  wall->GetTransform()->SetLocalScale({8, 4, 0.1f});
  GameObject* lamp = GameObject::Create("Lamp");
  lamp->GetTransform()->SetPosition({-2, 0, -0.5f});
  auto* point = lamp->AddComponent<Light>();
  point->SetType(LightType::Point);
  point->SetColor(Color::Green());
  // The lit point is 0.45 from the lamp; the dark one is about 4 away, twice the range.
  point->SetRange(2);

  Ref<Texture2D> picture = Frame();
  const Vector3 lit = cam->WorldToScreenPoint({-2, 0, -0.05f});
  const Vector3 dark = cam->WorldToScreenPoint({2, 0, -0.05f});
  const Color32 near = picture->GetPixel(static_cast<int>(lit.x), static_cast<int>(lit.y));
  EXPECT_GT(near.g, 150);
  // A white wall under a purely green light reflects no red.
  EXPECT_LT(near.r, 10);
  EXPECT_TRUE(PixelIs(*picture, static_cast<int>(dark.x), static_cast<int>(dark.y), Black32));
}

TEST_F(GlRenderTest, TextureChangesOnTheCpuShowAfterApply) {
  MakeCamera("Camera", {0, 0, -3}, Color::Black());
  Ref<Texture2D> tex = MakeObject<Texture2D>(2, 2);
  // All four texels have the same colour, so texture filtering cannot change the result, and the
  // white material leaves that colour as it is.
  tex->SetPixels(std::vector<Color32>(4, Red32));
  Ref<Material> m = Unlit(Color::White());
  m->SetMainTexture(tex.Get());
  MakeCube("Cube", {0, 0, 0}, m.Get());
  EXPECT_TRUE(PixelIs(*Frame(), WindowWidth / 2, WindowHeight / 2, Red32));
  // The earlier frame has already used this texture, so the next one must pick up the new pixels
  // and not a stale copy.
  tex->SetPixels(std::vector<Color32>(4, Green32));
  EXPECT_TRUE(PixelIs(*Frame(), WindowWidth / 2, WindowHeight / 2, Green32));
}

TEST_F(GlRenderTest, DemoSceneFromContentShowsSkyGroundAndRedCube) {
  // The colours expected below come from the scene and materials in content/, so edits there can
  // change them.
  SceneManager::LoadScene("scenes/demo");
  Camera* cam = Camera::Main();
  ASSERT_NE(cam, nullptr);
  Ref<Texture2D> picture = Frame();

  // The top edge looks 11.6 degrees above the horizon: the gradient's equator colour with a fifth of
  // the sky colour, (0.73, 0.77, 0.81).
  EXPECT_TRUE(PixelIs(*picture, WindowWidth / 2, WindowHeight - 1, Color32(186, 196, 207, 255)));
  // Ground out of the point light's reach: its green times the ambient light plus the sun at 50
  // degrees, (0.48, 0.62, 0.42).
  const Vector3 ground = cam->WorldToScreenPoint({3, 0, -3});
  EXPECT_TRUE(PixelIs(*picture, static_cast<int>(ground.x), static_cast<int>(ground.y), Color32(122, 158, 106, 255)));
  const Vector3 cube = cam->WorldToScreenPoint({-3, 0.5f, 0});
  const Color32 red = picture->GetPixel(static_cast<int>(cube.x), static_cast<int>(cube.y));
  // The cube's shade depends on the lighting, so only the dominance of red is checked, not an
  // exact colour.
  EXPECT_GT(red.r, 150);
  EXPECT_LT(red.g, red.r / 3);
  EXPECT_LT(red.b, red.r / 3);
}

TEST_F(GlRenderTest, ScreenshotFileDecodesToTheWindowSize) {
  MakeCamera("Camera", {0, 0, -3}, Color::Blue());
  const std::filesystem::path file = m_world->DataDir() / "shot.png";
  bool written = false;
  ScreenCapture::CaptureScreenshot(file, [&](bool ok) { written = ok; });
  // The capture is only requested above; this step renders the frame and runs the callback, which
  // writes to the local flag by reference.
  m_world->Step(1);
  ASSERT_TRUE(written);

  std::ifstream in(file, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration. Binary mode above
  // stops newline translation from altering the image bytes.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Ref<Texture2D> decoded = Texture2D::DecodeImage(bytes.data(), bytes.size(), "shot");
  EXPECT_EQ(decoded->Width(), Screen::Width());
  EXPECT_EQ(decoded->Height(), Screen::Height());
  // Checking the constants as well as Screen shows that the window really got the size it asked
  // for.
  EXPECT_EQ(decoded->Width(), WindowWidth);
  EXPECT_EQ(decoded->Height(), WindowHeight);
  EXPECT_TRUE(PixelIs(*decoded, WindowWidth / 2, WindowHeight / 2, Blue32));
}

}  // namespace
}  // namespace engine
