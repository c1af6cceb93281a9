// The 16:9 camera fitter: viewports for screen sizes, the camera stack, refits per distinct aspect.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/UniversalAdditionalCameraData.h"
#include "engine/testing/TestWorld.h"
#include "game/presentation/CameraAspectFitter.h"
#include "engine/steamworks/StoreTestApi.h"
#include "game/services/steam/SteamClientHost.h"

namespace game {
namespace {

using engine::Rect;
using engine::testing::TestWorld;

// Compares within 1e-6 rather than exactly, since values such as 0.05 and 0.9 have no exact float
// form.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-6f);
  EXPECT_NEAR(r.y, y, 1e-6f);
  EXPECT_NEAR(r.width, w, 1e-6f);
  EXPECT_NEAR(r.height, h, 1e-6f);
}

TEST(CameraAspectFitterTest, ViewportsForTheScreenSizes) {
  TestWorld world;
  struct Case {
    int w, h;
    float x, y, width, height;
  };
  // The fitted area is the largest 16:9 box, centred. At 2560x1080 it is 1080 * 16 / 9 = 1920
  // wide, so 1920 / 2560 = 0.75, and half of the remaining 0.25 gives x = 0.125. At 1280x800 it is
  // 720 high, so 720 / 800 = 0.9 and y = 0.05.
  for (const Case& c : {Case{1920, 1080, 0, 0, 1, 1}, Case{2560, 1080, 0.125f, 0, 0.75f, 1},
                        Case{1024, 768, 0, 0.125f, 1, 0.75f}, Case{1280, 800, 0, 0.05f, 1, 0.9f}}) {
    engine::Screen::SetResolution(c.w, c.h, false);
    ExpectRect(CameraAspectFitter::CalculateViewport(), c.x, c.y, c.width, c.height);
  }
}

class Fitter : public ::testing::Test {
 protected:
  engine::Camera* MakeRig(bool steam) {
    if (!steam) engine::steamworks::testing::SetFaults("offline");
    engine::Screen::SetResolution(1920, 1080, false);
    camera = engine::GameObject::Create("cam")->AddComponent<engine::Camera>();
    overlay = engine::GameObject::Create("ui")->AddComponent<engine::Camera>();
    overlay->GetGameObject()->AddComponent<engine::UniversalAdditionalCameraData>()->SetRenderType(
        engine::CameraRenderType::Overlay);
    // The fitter is given only the base camera, so the overlay's rect can change only by way of
    // this stack.
    camera->GetGameObject()->AddComponent<engine::UniversalAdditionalCameraData>()->CameraStack()->push_back(
        engine::Ref<engine::Camera>(overlay));
    // A rect that no 16:9 fit yields, so a test can tell whether the fitter has written to the
    // camera.
    camera->SetRect({0.2f, 0.2f, 0.5f, 0.5f});
    auto* fitter = engine::GameObject::Create("fitter")->AddComponent<CameraAspectFitter>();
    fitter->SetCamera(camera);
    // The last viewport is static and outlives a test; left over, it would break the check that
    // none was stored.
    CameraAspectFitter::ClearLastViewport();
    return camera;
  }
  TestWorld world;
  engine::Camera* camera = nullptr;
  engine::Camera* overlay = nullptr;
};

TEST_F(Fitter, AppliesOncePerDistinctAspectToTheCameraAndItsStack) {
  MakeRig(true);
  world.Step(3);
  ExpectRect(camera->Rect(), 0, 0, 1, 1);
  ExpectRect(overlay->Rect(), 0, 0, 1, 1);
  int applies = 0;
  // Width 0.1 is a marker: if it survives two frames, nothing was applied.
  auto count = [&] {
    camera->SetRect({0, 0, 0.1f, 0.1f});  // an apply puts it back
    world.Step(2);
    if (camera->Rect().width != 0.1f) ++applies;
  };
  engine::Screen::SetResolution(2560, 1080, false);
  count();
  ExpectRect(overlay->Rect(), 0.125f, 0, 0.75f, 1);
  engine::Screen::SetResolution(1280, 540, false);  // the same aspect: nothing
  count();
  engine::Screen::SetResolution(1024, 768, false);
  count();
  // The wide and the 4:3 screen count; the first fit at 1920x1080 ran before counting began.
  EXPECT_EQ(applies, 2);
  ASSERT_TRUE(CameraAspectFitter::LastViewport.has_value());
  ExpectRect(*CameraAspectFitter::LastViewport, 0, 0.125f, 1, 0.75f);
}

TEST_F(Fitter, NeverAppliesWhileTheStoreClientIsNotInitialised) {
  MakeRig(false);
  world.Step(10);
  ExpectRect(camera->Rect(), 0.2f, 0.2f, 0.5f, 0.5f);
  EXPECT_FALSE(CameraAspectFitter::LastViewport.has_value());
}

}  // namespace
}  // namespace game
