// Cameras by layer.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "game/presentation/CameraExtensions.h"

namespace {

// Checks the lookup of a camera by layer number, first in a world without cameras, then with three
// whose masks overlap on layer 1, where the one created earlier is expected until it is disabled.
TEST(CameraExtensionsTest, FindCameraForLayerTakesTheFirstEnabledCameraWithTheLayersBit) {
  engine::testing::TestWorld world;
  auto makeCamera = [](const char* name, int mask) {
    auto* camera = engine::GameObject::Create(name)->AddComponent<engine::Camera>();
    camera->SetCullingMask(mask);
    return camera;
  };
  EXPECT_EQ(game::CameraExtensions::FindCameraForLayer(0), nullptr) << "no camera";
  engine::Camera* ui = makeCamera("ui", 1 << 5);
  engine::Camera* world1 = makeCamera("world", (1 << 0) | (1 << 1));
  engine::Camera* late = makeCamera("late", 1 << 1);
  struct Case {
    int layer;
    engine::Camera* expected;
  };
  // Layer numbers wrap modulo 32: 33 and -31 both come down to bit 1, which world1 holds, while no
  // mask has bit 7.
  const Case cases[] = {{5, ui}, {1, world1}, {33, world1}, {-31, world1}, {7, nullptr}};
  for (const Case& c : cases) EXPECT_EQ(game::CameraExtensions::FindCameraForLayer(c.layer), c.expected) << c.layer;
  world1->SetEnabled(false);
  EXPECT_EQ(game::CameraExtensions::FindCameraForLayer(1), late) << "a disabled camera is skipped";
}

}  // namespace
