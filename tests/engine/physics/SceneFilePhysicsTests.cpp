// A scene file declares bodies, colliders, triggers and water; loaded, they behave.

#include "PhysicsFixture.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/SceneManager.h"

namespace physics_test {
namespace {

// Loads a small JSON scene into the active scene, steps the world 100 times and checks where the
// bodies ended up. The objects are laid out in pairs: the crate falls on the ground, the pill
// falls through the trigger zone, and the floater sits on the pond. The floater names its pond by
// object id (m_Water 3), so the ids are part of the data under test. Expected heights below follow
// from these sizes and positions, so change both together.
constexpr const char* PhysicsScene = R"({
  "objects": [
    { "id": 1, "name": "ground", "transform": { "m_LocalPosition": {"x": 0, "y": -0.5, "z": 0} },
      "components": [ { "type": "BoxCollider", "fields": { "m_Size": {"x": 20, "y": 1, "z": 20} } } ] },
    { "id": 2, "name": "zone", "transform": { "m_LocalPosition": {"x": 3, "y": 1, "z": 0} },
      "components": [ { "type": "BoxCollider",
                        "fields": { "m_Size": {"x": 2, "y": 2, "z": 2}, "m_IsTrigger": true } } ] },
    { "id": 3, "name": "pond", "layer": 4, "transform": { "m_LocalPosition": {"x": -4, "y": 0.5, "z": 0} },
      "components": [ { "type": "WaterSurface", "fields": { "m_Size": {"x": 3, "y": 3}, "m_WaveHeight": 0 } },
                      { "type": "BoxCollider", "fields": { "m_Size": {"x": 3, "y": 1, "z": 3},
                        "m_Center": {"x": 0, "y": -0.5, "z": 0}, "m_IsTrigger": true } } ] },
    { "id": 4, "name": "crate", "transform": { "m_LocalPosition": {"x": 0, "y": 2, "z": 0} },
      "components": [ { "type": "BoxCollider", "fields": { "m_Size": {"x": 0.5, "y": 0.5, "z": 0.5} } },
                      { "type": "Rigidbody", "fields": { "m_Mass": 3, "m_Constraints": 112 } } ] },
    { "id": 5, "name": "pill", "transform": { "m_LocalPosition": {"x": 3, "y": 3, "z": 0} },
      "components": [ { "type": "CapsuleCollider", "fields": { "m_Radius": 0.2, "m_Height": 1, "m_Direction": 1 } },
                      { "type": "Rigidbody" } ] },
    { "id": 6, "name": "floater", "transform": { "m_LocalPosition": {"x": -4, "y": 0.5, "z": 0} },
      "components": [ { "type": "SphereCollider", "enabled": false, "fields": { "m_Radius": 0.1 } },
                      { "type": "Rigidbody", "fields": { "m_IsKinematic": true } },
                      { "type": "FloatingBody", "fields": { "m_Water": 3, "m_Offset": 0.05, "m_BobHeight": 0 } } ] }
  ]
})";

using SceneFilePhysicsTest = PhysicsTest;

TEST_F(SceneFilePhysicsTest, DeclaredBodiesCollidersTriggersAndWaterBehave) {
  SceneFile::LoadInto(*SceneManager::GetActiveScene(), PhysicsScene, "physics-scene.json");
  auto find = [](const char* name) {
    for (const auto& root : SceneManager::GetActiveScene()->RootGameObjects()) {
      if (root->Name() == name) return root.Get();
    }
    // The cast gives both returns the same type, which the lambda's deduced return type needs.
    return static_cast<GameObject*>(nullptr);
  };
  GameObject* crate = find("crate");
  GameObject* pill = find("pill");
  GameObject* zone = find("zone");
  GameObject* floater = find("floater");
  ASSERT_TRUE(crate && pill && zone && floater);
  // Recording starts before the first step because the pill enters the zone during the run.
  Record(zone);
  world.Step(100);
  // The ground's top is at -0.5 + 0.5 = 0, so a 0.5 cube rests with its centre at 0.25.
  EXPECT_NEAR(crate->GetTransform()->Position().y, 0.25f, 0.02f);
  EXPECT_FLOAT_EQ(crate->GetComponent<Rigidbody>()->Mass(), 3.0f);
  // The pill comes to rest inside the zone, which spans y 0 to 2, so it enters once.
  EXPECT_EQ(Count("zone.TriggerEnter:pill"), 1);
  EXPECT_NEAR(pill->GetTransform()->Position().y, 0.5f, 0.02f);
  // Pond height 0.5 plus m_Offset 0.05; waves and bobbing are set to 0, hence the tight tolerance.
  EXPECT_NEAR(floater->GetTransform()->Position().y, 0.55f, 1e-4f);
}

}  // namespace
}  // namespace physics_test
