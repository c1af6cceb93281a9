// Bodies, colliders, triggers and water declared as data: made by type name and filled through
// their reflected fields, as a scene file does, then run.

#include <map>
#include <string>
#include <variant>

#include "PhysicsFixture.h"
#include "engine/core/Reflector.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/FloatingBody.h"
#include "engine/physics/WaterSurface.h"

namespace physics_test {
namespace {

using FieldValue = std::variant<bool, float, int, Vector3, Vector2>;

// Sets fields by their serialised names, the way the scene loader fills a component.
class FieldWriter final : public Reflector {
 public:
  // Takes the map by value and moves it in, so a caller can hand over its map without a copy.
  explicit FieldWriter(std::map<std::string, FieldValue> values) : m_values(std::move(values)) {}
  void OnValue(const char* name, const ValueField& field) override {
    auto it = m_values.find(name);
    // A field with no entry in the map keeps the default its component was built with.
    if (it == m_values.end()) return;
    // The data pointer is untyped, so the field's kind must pick the matching cast. The variant
    // must hold the same type: std::get throws if, say, an int was given for a float field, which
    // is why values are written as 0.0f and not 0.
    switch (field.kind) {
      case FieldKind::Bool: *static_cast<bool*>(field.data) = std::get<bool>(it->second); break;
      case FieldKind::Float: *static_cast<float*>(field.data) = std::get<float>(it->second); break;
      case FieldKind::Int32: *static_cast<int32_t*>(field.data) = std::get<int>(it->second); break;
      case FieldKind::Vector3: *static_cast<Vector3*>(field.data) = std::get<Vector3>(it->second); break;
      case FieldKind::Vector2: *static_cast<Vector2*>(field.data) = std::get<Vector2>(it->second); break;
      default: ADD_FAILURE() << "unexpected field kind for " << name;
    }
    ++written;
  }
  void OnEnum(const char* name, const EnumField& field) override {
    auto it = m_values.find(name);
    if (it == m_values.end()) return;
    // Enum values travel as plain ints because the variant has no enum alternative; the caller
    // casts, as for the Rigidbody's constraints.
    field.Set(std::get<int>(it->second));
    ++written;
  }
  // Counts the map entries that met a reflected field. A misspelt or missing field leaves it short
  // of the map's size.
  int written = 0;

 private:
  std::map<std::string, FieldValue> m_values;
};

// Fills the component before attaching it, so the object receives one that already carries its
// declared values. Comparing the written count with the number of entries turns an unknown field
// name into a test failure instead of a silently ignored setting.
Component* Declare(GameObject* go, const char* type, std::map<std::string, FieldValue> fields) {
  Object* made = TypeRegistry::Create(type);
  EXPECT_NE(made, nullptr) << type;
  auto* component = dynamic_cast<Component*>(made);
  // Read before the map is moved into the writer, after which its size can no longer be relied on.
  const size_t count = fields.size();
  FieldWriter writer(std::move(fields));
  component->Reflect(writer);
  EXPECT_EQ(static_cast<size_t>(writer.written), count) << "every declared field of " << type << " exists";
  return go->AddComponentInstance(component);
}

GameObject* DeclareObject(const char* name, const Vector3& at, int layer = 0) {
  GameObject* go = GameObject::Create(name);
  go->GetTransform()->SetPosition(at);
  go->SetLayer(layer);
  return go;
}

using DeclaredSceneTest = PhysicsTest;

// Five objects share one run, spaced along x so that they do not disturb each other. The expected
// heights follow from the declared sizes, so a field that was written but not used by the
// simulation shows up as a wrong resting place.
TEST_F(DeclaredSceneTest, DeclaredBodiesCollidersTriggersAndWaterBehave) {
  GameObject* ground = DeclareObject("ground", Vector3(0, -0.5f, 0));
  // Height 1 around a centre at y -0.5 puts the top at y 0.
  Declare(ground, "BoxCollider", {{"m_Size", Vector3(20, 1, 20)}});

  GameObject* zone = DeclareObject("zone", Vector3(3, 1, 0));
  // The zone reaches from y 0 to y 2, right down to the ground.
  Declare(zone, "BoxCollider", {{"m_Size", Vector3(2, 2, 2)}, {"m_IsTrigger", true}});
  Record(zone);

  GameObject* pond = DeclareObject("pond", Vector3(-4, 0.5f, 0), LayerMask::Water);
  Declare(pond, "WaterSurface", {{"m_Size", Vector2(3, 3)}, {"m_WaveHeight", 0.0f}});
  // The centre offset of -0.5 places the top of the water volume level with the pond's surface at
  // y 0.5.
  Declare(pond, "BoxCollider", {{"m_Size", Vector3(3, 1, 3)}, {"m_Center", Vector3(0, -0.5f, 0)}, {"m_IsTrigger", true}});

  GameObject* crate = DeclareObject("crate", Vector3(0, 2, 0));
  Declare(crate, "BoxCollider", {{"m_Size", Vector3(0.5f, 0.5f, 0.5f)}});
  Declare(crate, "Rigidbody", {{"m_Mass", 3.0f}, {"m_Drag", 0.0f}, {"m_UseGravity", true}, {"m_IsKinematic", false},
                               {"m_Constraints", static_cast<int>(RigidbodyConstraints::FreezeRotation)}});
  Record(crate);

  GameObject* pill = DeclareObject("pill", Vector3(3, 3, 0));
  // The capsule is 1 high, so it starts with its lower end at y 2.5, above the zone. It comes to
  // rest at y 0.5, wholly within the zone, hence one enter and no exit.
  Declare(pill, "CapsuleCollider", {{"m_Radius", 0.2f}, {"m_Height", 1.0f}, {"m_Direction", 1}});
  Declare(pill, "Rigidbody", {{"m_Mass", 1.0f}});

  GameObject* floater = DeclareObject("floater", Vector3(-4, 0.5f, 0));
  // With the collider off and the body kinematic, neither contacts nor gravity act on the floater,
  // leaving its height to FloatingBody.
  Declare(floater, "SphereCollider", {{"m_Radius", 0.1f}, {"m_Enabled", false}});
  Declare(floater, "Rigidbody", {{"m_IsKinematic", true}});
  // Zero bob makes the height constant: water level 0.5 plus offset 0.05 gives 0.55.
  Declare(floater, "FloatingBody", {{"m_Offset", 0.05f}, {"m_BobHeight", 0.0f}});

  world.Step(100);
  EXPECT_NEAR(crate->GetTransform()->Position().y, 0.25f, 0.02f) << "the crate landed on the ground";
  EXPECT_EQ(Count("crate.CollisionEnter:ground"), 1);
  EXPECT_FLOAT_EQ(crate->GetComponent<Rigidbody>()->Mass(), 3.0f);
  EXPECT_EQ(Count("zone.TriggerEnter:pill"), 1) << "the pill fell through the trigger zone";
  EXPECT_EQ(Count("zone.TriggerExit:pill"), 0) << "and rests inside it on the ground";
  EXPECT_NEAR(pill->GetTransform()->Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(floater->GetTransform()->Position().y, 0.55f, 1e-4f) << "held on the declared water";
}

}  // namespace
}  // namespace physics_test
