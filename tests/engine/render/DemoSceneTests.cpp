// The demo scene in content/ loads headless into the objects it is authored with.

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/testing/TestWorld.h"

namespace engine {
namespace {

// Loads the demo scene without a window, steps it once and compares its objects with literal
// values. Root finds an object by name among the scene's top-level objects only; it returns the
// first match, or null when there is none. The test asserts on that result before using
// components, so a renamed object fails cleanly. Changing the scene's content means changing the
// expected values here.
GameObject* Root(const Scene& scene, const std::string& name) {
  for (const auto& root : scene.RootGameObjects()) {
    if (root->Name() == name) return root.Raw();
  }
  return nullptr;
}

TEST(DemoSceneTest, LoadsCameraLightsPrimitivesArcAndSky) {
  testing::TestWorld world;
  Scene* scene = SceneManager::LoadScene("scenes/demo");
  ASSERT_EQ(SceneManager::GetActiveScene(), scene);
  // One step runs before the logs are counted, so errors raised by the first frame are caught
  // along with those from loading.
  world.Step();
  EXPECT_EQ(world.CountLogs(LogType::Error) + world.CountLogs(LogType::Exception), 0);

  Camera* camera = Camera::Main();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->GetGameObject()->Name(), "Main Camera");
  EXPECT_EQ(camera->ClearFlags(), CameraClearFlags::Skybox);
  // It looks at the middle of the arrangement: the origin lies on its centre line.
  const Vector3 origin = camera->WorldToViewportPoint({0, 0.5f, 0});
  // Viewport coordinates run from 0 to 1, so 0.5 on both axes is the centre of the view. The point
  // tested lies half a unit above the origin.
  EXPECT_NEAR(origin.x, 0.5f, 1e-3f);
  EXPECT_NEAR(origin.y, 0.5f, 1e-3f);

  ASSERT_NE(Root(*scene, "Directional Light"), nullptr);
  ASSERT_NE(Root(*scene, "Point Light"), nullptr);
  EXPECT_EQ(Root(*scene, "Directional Light")->GetComponent<Light>()->Type(), LightType::Directional);
  Light* point = Root(*scene, "Point Light")->GetComponent<Light>();
  EXPECT_EQ(point->Type(), LightType::Point);
  EXPECT_FLOAT_EQ(point->Range(), 5.0f);

  struct Primitive {
    const char* name;
    PrimitiveType mesh;
    const char* material;
  };
  const Primitive primitives[] = {
      {"Ground", PrimitiveType::Plane, "materials/demo/ground"},  {"Cube", PrimitiveType::Cube, "materials/demo/red"},
      {"Sphere", PrimitiveType::Sphere, "materials/demo/yellow"}, {"Cylinder", PrimitiveType::Cylinder, "materials/demo/blue"},
      {"Capsule", PrimitiveType::Capsule, "materials/demo/purple"}, {"Quad", PrimitiveType::Quad, "materials/demo/teal"},
  };
  // The trace puts the object's name in a failure message. A failed ASSERT leaves the whole test,
  // so later primitives then go unchecked.
  for (const Primitive& p : primitives) {
    SCOPED_TRACE(p.name);
    GameObject* go = Root(*scene, p.name);
    ASSERT_NE(go, nullptr);
    // Compares pointers: the scene must use the shared built-in mesh, not an equal copy.
    EXPECT_EQ(go->GetComponent<MeshFilter>()->SharedMesh(), Mesh::Builtin(p.mesh));
    Material* material = go->GetComponent<MeshRenderer>()->SharedMaterial();
    ASSERT_NE(material, nullptr);
    // Maps the loaded material back to its asset key, which shows that the reference in the scene
    // led to the intended file.
    EXPECT_EQ(AssetDatabase::KeyOf(material), p.material);
    EXPECT_EQ(material->GetShader()->Kind(), ShaderKind::Lit);
  }
  EXPECT_EQ(Root(*scene, "Cube")->GetComponent<MeshRenderer>()->SharedMaterial()->Color(), Color(0.9f, 0.2f, 0.2f, 1));

  GameObject* arc = Root(*scene, "Throw Arc");
  ASSERT_NE(arc, nullptr);
  const std::vector<Vector3>& points = arc->GetComponent<LineRenderer>()->Positions();
  ASSERT_EQ(points.size(), 24u);
  EXPECT_LT(points.front().x, points.back().x);
  // Index 12 of 24 is near the top of the arc and must be more than one unit above the start.
  EXPECT_GT(points[points.size() / 2].y, points.front().y + 1.0f);  // an arc, not a line

  Material* sky = RenderSettings::Skybox();
  ASSERT_NE(sky, nullptr);
  EXPECT_EQ(AssetDatabase::KeyOf(sky), "materials/demo/sky");
  EXPECT_EQ(sky->GetShader()->Kind(), ShaderKind::Skybox);
  EXPECT_EQ(RenderSettings::AmbientLight(), Color(0.3f, 0.3f, 0.35f, 1));
}

}  // namespace
}  // namespace engine
