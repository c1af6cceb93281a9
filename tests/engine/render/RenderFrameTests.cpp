// What the render system gathers from the scene each frame, read through the null backend.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UniversalAdditionalCameraData.h"
#include "engine/testing/TestWorld.h"

namespace engine {
namespace {

// Builds small scenes, steps a TestWorld and checks what RenderSystem::LastFrame then holds:
// camera passes, draw items, lights and line vertices. The fixture installs a NullRenderBackend
// around each test, and some tests also read its frame, draw and triangle counts. Scene changes
// reach the frame through a Step, so these tests set up, step, then read. The checks of
// WorldToScreenPoint and of Screen sizes call those directly and need no Step. The last screenshot
// test runs without the fixture, to cover a capture made with no world.
class RenderFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture's members are constructed before SetUp runs, so m_world already exists when the
    // backend is installed. The test keeps its own shared pointer to read the counts later.
    m_backend = std::make_shared<NullRenderBackend>();
    RenderSystem::SetBackend(m_backend);
  }
  // Runs before the fixture's members are destroyed, so the world is still alive while the global
  // backend is cleared and the next test starts without this one.
  void TearDown() override { RenderSystem::SetBackend(nullptr); }

  // The camera sits at z = -10, which the distances in the tests build on: a cube at the origin is
  // 10 units in front of it. Cameras that don't pass a depth share depth 0.
  static Camera* MakeCamera(const char* name, float depth = 0) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->SetDepth(depth);
    return cam;
  }
  // The cube's shape comes from the MeshFilter; the renderer is returned because tests go on to
  // disable it or change its material, and reach the object through it.
  static MeshRenderer* MakeCube(const char* name, Vector3 position, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->GetTransform()->SetPosition(position);
    go->AddComponent<MeshFilter>()->SetPrimitive(PrimitiveType::Cube);
    return go->AddComponent<MeshRenderer>();
  }
  // Flattens the last frame into camera names in draw order, with "+" marking an overlay pass, so
  // order and kind can be compared in one go. The loop stops at passCount rather than at the size
  // of passes. It follows the camera pointers, so step after destroying a camera and before
  // calling this.
  static std::vector<std::string> PassCameras() {
    std::vector<std::string> out;
    const RenderFrame& f = RenderSystem::LastFrame();
    for (size_t i = 0; i < f.passCount; ++i) {
      out.push_back(f.passes[i].camera->Name() + (f.passes[i].overlay ? "+" : ""));
    }
    return out;
  }

  testing::TestWorld m_world;
  std::shared_ptr<NullRenderBackend> m_backend;
};

// Late (depth 5) is created before Early (depth -1), so creation order can't pass for depth order.
// Ui is in both stacks and so draws twice, once after each base.
TEST_F(RenderFrameTest, BaseCamerasDrawInDepthOrderEachFollowedByItsStack) {
  Camera* late = MakeCamera("Late", 5);
  Camera* early = MakeCamera("Early", -1);
  Camera* ui = MakeCamera("Ui");
  Camera* hud = MakeCamera("Hud");
  Camera* stray = MakeCamera("Stray");  // an overlay in no stack never draws
  for (Camera* c : {ui, hud, stray}) c->GetUniversalAdditionalCameraData()->SetRenderType(CameraRenderType::Overlay);
  // Hud and Ui have equal depth, so their order within Late's stack comes from the order they are
  // pushed in.
  late->GetUniversalAdditionalCameraData()->CameraStack()->push_back(Ref<Camera>(hud));
  late->GetUniversalAdditionalCameraData()->CameraStack()->push_back(Ref<Camera>(ui));
  early->GetUniversalAdditionalCameraData()->CameraStack()->push_back(Ref<Camera>(ui));
  m_world.Step(1);
  EXPECT_EQ(PassCameras(), (std::vector<std::string>{"Early", "Ui+", "Late", "Hud+", "Ui+"}));

  // A disabled overlay drops out of the stack that lists it, and a destroyed base takes its whole
  // stack's passes with it: Early's Ui pass goes while Late's stays.
  hud->SetEnabled(false);
  Object::Destroy(early->GetGameObject());
  m_world.Step(2);
  EXPECT_EQ(PassCameras(), (std::vector<std::string>{"Late", "Ui+"}));
  // One step above and two here, with one backend frame for each: 1 + 2 = 3.
  EXPECT_EQ(m_backend->FrameCount(), 3);
}

// The overlay is given its own rect and a solid colour clear on purpose, and neither may show. Its
// own rect would make a viewport 100 pixels wide and 50 high, and its own clear would wipe the
// base camera's picture.
TEST_F(RenderFrameTest, OverlayDrawsIntoItsBaseViewportAfterClearingDepthOnly) {
  Screen::SetResolution(1000, 500, FullScreenMode::Windowed);
  Camera* base = MakeCamera("Base");
  base->SetRect({0.5f, 0, 0.5f, 1});
  base->SetClearFlags(CameraClearFlags::SolidColor);
  Camera* overlay = MakeCamera("Overlay");
  overlay->SetRect({0, 0, 0.1f, 0.1f});
  overlay->SetClearFlags(CameraClearFlags::SolidColor);
  overlay->GetUniversalAdditionalCameraData()->SetRenderType(CameraRenderType::Overlay);
  base->GetUniversalAdditionalCameraData()->CameraStack()->push_back(Ref<Camera>(overlay));
  m_world.Step(1);
  const RenderFrame& f = RenderSystem::LastFrame();
  ASSERT_EQ(f.passCount, 2u);
  for (size_t i = 0; i < 2; ++i) {
    // Base rect on a 1000 x 500 screen: x = 0.5 * 1000 = 500, width = 0.5 * 1000 = 500, height = 1
    // * 500 = 500. Both passes must give the same numbers.
    EXPECT_EQ(f.passes[i].viewportX, 500);
    EXPECT_EQ(f.passes[i].viewportWidth, 500);
    EXPECT_EQ(f.passes[i].viewportHeight, 500);
  }
  EXPECT_EQ(f.passes[0].clear, ClearMode::Color);
  EXPECT_EQ(f.passes[1].clear, ClearMode::DepthOnly);
}

// A null stack means callers must check the render type or the pointer before pushing to it. The
// data is asked for more than once before the components are counted, so a getter that added one
// on each call would show.
TEST_F(RenderFrameTest, OverlayCameraHasNoStackAndSaysSo) {
  Camera* overlay = MakeCamera("Overlay");
  overlay->GetUniversalAdditionalCameraData()->SetRenderType(CameraRenderType::Overlay);
  EXPECT_EQ(overlay->GetUniversalAdditionalCameraData()->CameraStack(), nullptr);
  EXPECT_TRUE(m_world.HasLog(LogType::Warning, "Overlay is an overlay camera and has no camera stack"));
  // Asking again finds the same data, not a second component.
  EXPECT_EQ(overlay->GetGameObject()->GetComponents<UniversalAdditionalCameraData>().size(), 1u);
}

TEST_F(RenderFrameTest, ClearFlagsPickTheClear) {
  Ref<Material> sky = MakeObject<Material>(Shader::Get(ShaderKind::Skybox));
  struct Case {
    CameraClearFlags flags;
    bool withSkybox;
    ClearMode expected;
  };
  // Each row gives the flags, whether the scene has a skybox, and the clear that results. The rows
  // after the second keep the skybox set, to show that the other flags ignore it.
  const Case cases[] = {
      {CameraClearFlags::Skybox, true, ClearMode::Skybox},
      {CameraClearFlags::Skybox, false, ClearMode::Color},  // no skybox: the background colour
      {CameraClearFlags::SolidColor, true, ClearMode::Color},
      {CameraClearFlags::Depth, true, ClearMode::DepthOnly},
      {CameraClearFlags::Nothing, true, ClearMode::None},
  };
  Camera* cam = MakeCamera("Camera");
  for (const Case& c : cases) {
    // One camera serves all rows, so the flags and the skybox must be read afresh each frame; a
    // value kept from the row before would fail the next one.
    cam->SetClearFlags(c.flags);
    RenderSettings::SetSkybox(c.withSkybox ? sky.Get() : nullptr);
    m_world.Step(1);
    const CameraPass& pass = RenderSystem::LastFrame().passes[0];
    EXPECT_EQ(pass.clear, c.expected) << static_cast<int>(c.flags) << " " << c.withSkybox;
    // The pass carries the skybox material only when it will be drawn. With SolidColor the scene
    // still has a skybox, yet the pass must hold null.
    EXPECT_EQ(pass.skybox, c.expected == ClearMode::Skybox ? sky.Get() : nullptr);
  }
}

TEST_F(RenderFrameTest, SpriteDrawsItsRectAtItsWorldSizeAroundItsPivot) {
  MakeCamera("Camera");
  Ref<Texture2D> sheet = MakeObject<Texture2D>(256, 128);
  // A 64 x 32 pixel cell at (128, 0), pivot at its bottom left, 32 pixels per unit: 2 x 1 units.
  Ref<Sprite> sprite = Sprite::Create(sheet.Get(), {128, 0, 64, 32}, {0, 0}, 32);
  GameObject* go = GameObject::Create("Sprite");
  go->GetTransform()->SetPosition({1, 1, 0});
  auto* r = go->AddComponent<SpriteRenderer>();
  r->SetSprite(sprite.Get());
  r->SetColor({1, 1, 1, 0.5f});
  m_world.Step(1);
  const CameraPass& pass = RenderSystem::LastFrame().passes[0];
  ASSERT_EQ(pass.transparent.size(), 1u);
  const DrawItem& item = pass.transparent[0];
  EXPECT_EQ(item.texture, sheet.Get());
  // Scale then offset in texture space: 64/256 = 0.25 and 32/128 = 0.25, then 128/256 = 0.5 and
  // 0/128 = 0.
  EXPECT_EQ(item.textureST, Vector4(0.25f, 0.25f, 0.5f, 0));
  EXPECT_EQ(item.tint, Color(1, 1, 1, 0.5f));
  EXPECT_TRUE(item.unlit);
  // The unit quad's corners land on the sprite's rect in the world.
  EXPECT_EQ(item.model.MultiplyPoint3x4({-0.5f, -0.5f, 0}), Vector3(1, 1, 0));
  // The pivot is the bottom left corner, so the rect starts at the object's position (1, 1) and
  // its far corner is (1 + 2, 1 + 1).
  EXPECT_EQ(item.model.MultiplyPoint3x4({0.5f, 0.5f, 0}), Vector3(3, 2, 0));
  r->SetFlipX(true);
  m_world.Step(1);
  // With the flip, the quad's right edge lands on x = 1, where its left edge was before, and the
  // top stays at y = 2.
  EXPECT_EQ(RenderSystem::LastFrame().passes[0].transparent[0].model.MultiplyPoint3x4({0.5f, 0.5f, 0}), Vector3(1, 2, 0));
}

// Two cubes qualify, on layers 0 and 3. Each of the other objects breaks one condition alone:
// layer outside the mask, disabled renderer, inactive object, no mesh. A count above 2 therefore
// means one of those checks was lost.
TEST_F(RenderFrameTest, OnlyEnabledActiveRenderersInTheCullingMaskAreDrawn) {
  Camera* cam = MakeCamera("Camera");
  cam->SetCullingMask((1 << 0) | (1 << 3));
  MakeCube("Default", {0, 0, 0}, 0);
  MakeCube("Three", {0, 0, 1}, 3);
  MakeCube("Five", {0, 0, 2}, 5);
  MakeCube("Disabled", {0, 0, 3})->SetEnabled(false);
  MakeCube("Inactive", {0, 0, 4})->GetGameObject()->SetActive(false);
  // A renderer without a MeshFilter has nothing to draw; it must be skipped rather than counted as
  // an empty draw.
  GameObject* noMesh = GameObject::Create("NoMesh");
  noMesh->AddComponent<MeshRenderer>();
  m_world.Step(1);
  EXPECT_EQ(m_backend->LastDrawCount(), 2);
  EXPECT_EQ(m_backend->LastTriangleCount(), 24);  // two cubes of 12 triangles
}

TEST_F(RenderFrameTest, OpaqueDrawsFrontToBackAndTransparentBackToFront) {
  MakeCamera("Camera");  // at z = -10 looking +Z
  Ref<Material> glass = MakeObject<Material>();
  // A Surface value of 1 is what moves the glass cubes to the transparent list; the cubes that
  // keep their default material go to the opaque one.
  glass->SetFloat(ShaderProperty::Surface(), 1.0f);
  // The far cube (15 units away) is created before the near one (5 units away), so the order
  // expected below must come from sorting.
  MakeCube("OpaqueFar", {0, 0, 5});
  MakeCube("OpaqueNear", {0, 0, -5});
  // Created at -5, 5, 0 and expected as 5, 0, -5, which is neither the creation order nor its
  // reverse. Blending needs the farthest surface drawn first.
  for (float z : {-5.0f, 5.0f, 0.0f}) MakeCube("Glass", {0, 0, z})->SetSharedMaterial(glass.Get());
  m_world.Step(1);
  const CameraPass& pass = RenderSystem::LastFrame().passes[0];
  ASSERT_EQ(pass.opaque.size(), 2u);
  EXPECT_FLOAT_EQ(pass.opaque[0].model.GetPosition().z, -5.0f);
  ASSERT_EQ(pass.transparent.size(), 3u);
  EXPECT_FLOAT_EQ(pass.transparent[0].model.GetPosition().z, 5.0f);
  EXPECT_FLOAT_EQ(pass.transparent[1].model.GetPosition().z, 0.0f);
  EXPECT_FLOAT_EQ(pass.transparent[2].model.GetPosition().z, -5.0f);
}

TEST_F(RenderFrameTest, LightsCarryColourTimesIntensityWithDirectionalFirstAndAtMostEight) {
  MakeCamera("Camera");
  // Nine point lights and the sun make ten, two over the limit. The sun is created last, so
  // keeping the first eight found would lose it.
  for (int i = 0; i < 9; ++i) {
    auto* l = GameObject::Create("Point")->AddComponent<Light>();
    l->SetType(LightType::Point);
  }
  GameObject* sunObject = GameObject::Create("Sun");
  sunObject->GetTransform()->SetEulerAngles({90, 0, 0});  // pointing down
  // No type is set here, so the test also relies on a new Light being directional.
  auto* sun = sunObject->AddComponent<Light>();
  sun->SetColor({1, 0.5f, 0, 1});
  sun->SetIntensity(2);
  m_world.Step(1);
  const RenderFrame& f = RenderSystem::LastFrame();
  ASSERT_EQ(f.lights.size(), 8u);
  EXPECT_TRUE(f.lights[0].directional);
  // Intensity 2 scales all four channels, alpha included: (1, 0.5, 0, 1) * 2 = (2, 1, 0, 2).
  EXPECT_EQ(f.lights[0].color, Color(2, 1, 0, 2));
  // The direction is the way the light travels: a 90 degree pitch turns forward (+Z) to -Y. The
  // tolerance takes up the rounding of the rotation.
  EXPECT_NEAR(f.lights[0].direction.y, -1.0f, 1e-5f);
  EXPECT_FALSE(f.lights[7].directional);
}

TEST_F(RenderFrameTest, LineBandSpansItsWidthAroundItsPointsInWorldOrLocalSpace) {
  Camera* cam = MakeCamera("Camera");
  cam->SetOrthographic(true);
  GameObject* go = GameObject::Create("Line");
  go->GetTransform()->SetPosition({2, 0, 0});
  auto* line = go->AddComponent<LineRenderer>();
  line->SetPositions({{0, 0, 0}, {1, 0, 0}});
  line->SetStartWidth(0.2f);
  line->SetEndWidth(0.4f);
  struct Case {
    bool world;
    float x0;
  };
  // With world space on, the points are used as they are and the line starts at x = 0. With it
  // off, the object's position is added and it starts at 0 + 2 = 2.
  for (const Case c : {Case{true, 0.0f}, Case{false, 2.0f}}) {
    line->SetUseWorldSpace(c.world);
    m_world.Step(1);
    const RenderFrame& f = RenderSystem::LastFrame();
    // Two vertices for each of the two points, and six indices for the two triangles between them.
    // These are asserts because the lines below index into the vertices.
    ASSERT_EQ(f.dynamicVertices.size(), 4u);
    ASSERT_EQ(f.dynamicIndices.size(), 6u);
    EXPECT_NEAR(f.dynamicVertices[0].position.x, c.x0, 1e-5f);
    // Vertices 0 and 1 are the two edges at the first point, 2 and 3 those at the second. The
    // absolute value leaves open which edge comes first.
    EXPECT_NEAR(std::abs(f.dynamicVertices[0].position.y - f.dynamicVertices[1].position.y), 0.2f, 1e-5f);
    EXPECT_NEAR(f.dynamicVertices[2].position.x, c.x0 + 1, 1e-5f);
    EXPECT_NEAR(std::abs(f.dynamicVertices[2].position.y - f.dynamicVertices[3].position.y), 0.4f, 1e-5f);
  }
  // The line has two points, so index 2 is the first one past the end; SetPosition must not grow
  // the line.
  EXPECT_THROW(line->SetPosition(2, {}), ArgumentOutOfRangeException);
  EXPECT_THROW(line->SetPositionCount(-1), ArgumentOutOfRangeException);
}

TEST_F(RenderFrameTest, WorldToScreenPointMapsTheViewToPixels) {
  Screen::SetResolution(800, 600, FullScreenMode::Windowed);
  Camera* cam = MakeCamera("Camera");  // at z = -10, 60 degrees vertical
  Vector3 centre = cam->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 400, 1e-3f);
  EXPECT_NEAR(centre.y, 300, 1e-3f);
  // The z of a screen point is the distance from the camera in world units, here from -10 to 0,
  // not a 0 to 1 depth.
  EXPECT_NEAR(centre.z, 10, 1e-4f);
  // The top edge of the view at distance 10 is 10 * tan(30 degrees) up; +X is to the right.
  const float top = 10.0f * std::tan(30.0f * Mathf::Deg2Rad);
  // The half width is the half height times the aspect: about 5.77 * 800 / 600 = 7.70. The result
  // has y = 600 at the top, so screen y grows upwards.
  Vector3 topRight = cam->WorldToScreenPoint({top * 800.0f / 600.0f, top, 0});
  EXPECT_NEAR(topRight.x, 800, 1e-2f);
  EXPECT_NEAR(topRight.y, 600, 1e-2f);
  // This viewport starts at (400, 300) and is 400 x 300 pixels, so its centre is (600, 450). No
  // Step comes between, so the mapping must use the new rect at once.
  cam->SetRect({0.5f, 0.5f, 0.5f, 0.5f});
  centre = cam->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 600, 1e-3f);
  EXPECT_NEAR(centre.y, 450, 1e-3f);
}

TEST_F(RenderFrameTest, HeadlessScreenKeepsItsSizeAndModeAndRefusesBadSizes) {
  EXPECT_EQ(Screen::Width(), 1920);
  EXPECT_EQ(Screen::Height(), 1080);
  EXPECT_FALSE(Screen::FullScreen());
  // This overload takes a bool in place of a mode; true stands for FullScreenWindow.
  Screen::SetResolution(1280, 800, true);
  EXPECT_EQ(Screen::Width(), 1280);
  EXPECT_EQ(Screen::Height(), 800);
  EXPECT_EQ(Screen::GetFullScreenMode(), FullScreenMode::FullScreenWindow);
  EXPECT_TRUE(Screen::FullScreen());
  EXPECT_EQ(Screen::Resolutions(), (std::vector<Resolution>{{1280, 800, 60}}));
  EXPECT_THROW(Screen::SetResolution(0, 600, FullScreenMode::Windowed), ArgumentOutOfRangeException);
  // The refused call must leave the old size in place, so sizes have to be checked before they are
  // stored.
  EXPECT_EQ(Screen::Width(), 1280);
}

TEST_F(RenderFrameTest, HeadlessScreenshotFailsAndSaysWhy) {
  MakeCamera("Camera");
  int calls = 0;
  // Starts as true so that the false expected below can only have come from the callback.
  bool result = true;
  ScreenCapture::CaptureScreenshot(m_world.DataDir() / "shot.png", [&](bool ok) {
    ++calls;
    result = ok;
  });
  // The callback writes to locals of this test, so it has to run before they go; it is expected
  // exactly once by the end of this step.
  m_world.Step(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(result);
  EXPECT_FALSE(std::filesystem::exists(m_world.DataDir() / "shot.png"));
  EXPECT_TRUE(m_world.HasLog(LogType::Error, "headless renderer keeps no pixels"));
}

// No fixture and no world here, so no frame will come that could finish the capture. The callback
// must run inside the call itself, or the caller would wait for ever.
TEST(ScreenCaptureTest, OutsidePlayAScreenshotFailsAtOnce) {
  bool called = false, result = true;
  ScreenCapture::CaptureScreenshot("never.png", [&](bool ok) {
    called = true;
    result = ok;
  });
  EXPECT_TRUE(called);
  EXPECT_FALSE(result);
}

TEST_F(RenderFrameTest, ASteadySceneGathersWithoutGrowingItsBuffers) {
  MakeCamera("Camera");
  for (int i = 0; i < 20; ++i) MakeCube("Cube", {static_cast<float>(i), 0, 0});
  // The first frames may allocate while the lists grow to 20 items; what is measured starts after
  // them.
  m_world.Step(2);
  const RenderFrame& f = RenderSystem::LastFrame();
  const size_t capacity = f.passes[0].opaque.capacity();
  // The address is kept as well as the capacity, because a list that was freed and built again at
  // the same size would pass on capacity alone.
  const auto* data = f.passes[0].opaque.data();
  m_world.Step(5);
  EXPECT_EQ(f.passes[0].opaque.capacity(), capacity);
  EXPECT_EQ(f.passes[0].opaque.data(), data);
  // Makes sure the steady frames really drew the cubes, since an empty list wouldn't grow either.
  EXPECT_EQ(m_backend->LastDrawCount(), 20);
}

}  // namespace
}  // namespace engine
