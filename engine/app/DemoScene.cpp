/*
 * Builds a small test scene entirely from code: sky and ambient light, a camera, two lights, six
 * coloured shapes and a curved line. GameObject::Create is given no scene, so the new scene is
 * made active before the first object is created. The shapes share one helper, which gives each
 * its own mesh, renderer and material.
 */
#include "engine/app/DemoScene.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace engine {
namespace {
// Materials are held by the renderers that use them.
MeshRenderer* AddPrimitive(const char* name, PrimitiveType type, Vector3 position, Color color) {
  GameObject* go = GameObject::Create(name);
  go->GetTransform()->SetPosition(position);
  go->AddComponent<MeshFilter>()->SetPrimitive(type);
  auto* renderer = go->AddComponent<MeshRenderer>();
  // A new material for each call, so changing one shape's colour leaves the others alone.
  Ref<Material> material = MakeObject<Material>();
  material->SetName(name);
  material->SetColor(color);
  renderer->SetSharedMaterial(material.Get());
  return renderer;
}
}  // namespace

Scene* BuildDemoScene() {
  Scene* scene = SceneManager::CreateScene(DemoSceneKey);
  SceneManager::SetActiveScene(scene);

  Ref<Material> sky = MakeObject<Material>(Shader::Get(ShaderKind::Skybox));
  sky->SetName("DemoSky");
  sky->SetColor(ShaderProperty::SkyColor(), {0.25f, 0.45f, 0.85f, 1});
  sky->SetColor(ShaderProperty::EquatorColor(), {0.85f, 0.85f, 0.8f, 1});
  sky->SetColor(ShaderProperty::GroundColor(), {0.3f, 0.28f, 0.25f, 1});
  RenderSettings::SetSkybox(sky.Get());
  RenderSettings::SetAmbientLight({0.3f, 0.3f, 0.35f, 1});

  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  // Nine units back and 3.5 up, aimed at a point 0.5 above the origin: the view drops 3 over 9,
  // about 18 degrees, and faces the row of shapes from x = -3 to 3.
  cameraObject->GetTransform()->SetPosition({0, 3.5f, -9});
  cameraObject->GetTransform()->LookAt({0, 0.5f, 0});
  cameraObject->AddComponent<Camera>();

  GameObject* sun = GameObject::Create("Directional Light");
  sun->GetTransform()->SetEulerAngles({50, -30, 0});
  // No type is set here, so this light keeps the one a new Light starts with; the lamp below asks
  // for Point explicitly.
  auto* light = sun->AddComponent<Light>();
  light->SetColor({1, 0.96f, 0.9f, 1});
  light->SetIntensity(1.0f);

  GameObject* lamp = GameObject::Create("Point Light");
  lamp->GetTransform()->SetPosition({-2.5f, 1.5f, -1.5f});
  auto* point = lamp->AddComponent<Light>();
  point->SetType(LightType::Point);
  point->SetColor({1, 0.6f, 0.2f, 1});
  point->SetRange(5);
  point->SetIntensity(1.5f);

  AddPrimitive("Ground", PrimitiveType::Plane, {0, 0, 0}, {0.45f, 0.6f, 0.4f, 1});
  AddPrimitive("Cube", PrimitiveType::Cube, {-3, 0.5f, 0}, {0.9f, 0.2f, 0.2f, 1})->GetTransform()->SetEulerAngles({0, 30, 0});
  AddPrimitive("Sphere", PrimitiveType::Sphere, {-1.5f, 0.5f, 1}, {0.95f, 0.8f, 0.2f, 1});
  AddPrimitive("Cylinder", PrimitiveType::Cylinder, {0, 1, 1.5f}, {0.2f, 0.5f, 0.9f, 1});
  AddPrimitive("Capsule", PrimitiveType::Capsule, {1.5f, 1, 0.5f}, {0.7f, 0.3f, 0.8f, 1});
  AddPrimitive("Quad", PrimitiveType::Quad, {3, 1, 0}, {0.2f, 0.8f, 0.7f, 1});

  GameObject* arcObject = GameObject::Create("Throw Arc");
  auto* arc = arcObject->AddComponent<LineRenderer>();
  constexpr int Points = 24;
  std::vector<Vector3> points;
  for (int i = 0; i < Points; ++i) {
    // Dividing by Points - 1 makes t reach exactly 1 at the last point. The cast comes first
    // because the integer division i / 23 would give 0 for all points but the last.
    const float t = static_cast<float>(i) / (Points - 1);
    // A parabola from x = -4 to 4 with both ends at height 0.3. The factors 4 and 1.5 give a rise
    // of 1.5 at t = 0.5, a peak of 1.8; the nearest samples, i = 11 and 12, reach about 1.797. z =
    // -2 puts the line between the camera and the shapes.
    points.push_back({-4.0f + 8.0f * t, 0.3f + 4.0f * t * (1.0f - t) * 1.5f, -2.0f});
  }
  arc->SetPositions(std::move(points));
  arc->SetStartWidth(0.08f);
  arc->SetEndWidth(0.03f);
  arc->SetStartColor(Color::White());
  arc->SetEndColor({1, 1, 0.3f, 1});
  return scene;
}

}  // namespace engine
