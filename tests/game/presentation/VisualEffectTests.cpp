// Visual effect components: particle pulls, rotators, blended position, material and sprite
// colours, the flipbook sheet, texture scrolling and the bob.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/TestWorld.h"
#include "game/presentation/ActiveStateValue.h"
#include "game/presentation/ParticleEffects.h"
#include "game/presentation/Rotators.h"
#include "game/presentation/SurfaceEffects.h"
#include "game/presentation/ValueEffects.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;
using engine::testing::TestWorld;

// Apart from the slerp check, each test builds a world, puts one effect component on an object,
// steps frames and reads back the transform, material, sprite colour or particle it drives. The
// world's argument is the length of a frame in seconds; without one a frame is a sixtieth. Values
// set before the first step count as the component's starting state, and several tests depend on
// that order. AddRenderer gives a renderer a material of its own for the surface effects to write
// to.
engine::MeshRenderer* AddRenderer(GameObject* go) {
  auto* r = go->AddComponent<engine::MeshRenderer>();
  const engine::Ref<engine::Material> m = engine::MakeObject<engine::Material>();
  r->SetSharedMaterial(m.Get());
  return r;
}

TEST(ParticleEffectTest, HomingOvershootsAndAnEmptySystemStaysEmpty) {
  TestWorld world(0.5f);
  GameObject* target = GameObject::Create("target");
  target->GetTransform()->SetPosition({10, 0, 0});
  GameObject* go = GameObject::Create("particles");
  auto* system = go->AddComponent<engine::ParticleSystem>();
  // The system must emit nothing itself: it neither starts on waking nor keeps earlier particles,
  // so the counts of 0 and then 1 cover only what the test puts in.
  system->Main().playOnAwake = false;
  // In world space a particle's position can be compared directly with the target at x = 10.
  system->Main().simulationSpace = engine::ParticleSystemSimulationSpace::World;
  system->Stop(engine::ParticleSystemStopBehavior::StopEmittingAndClear);
  auto* homing = go->AddComponent<ParticleHomingEffect>();
  homing->SetTarget(target->GetTransform());
  homing->SetSpeed(4);  // k = 0.5 x 4 = 2
  world.Step();
  EXPECT_EQ(system->ParticleCount(), 0);
  EXPECT_EQ(homing->AliveCount(), 0);
  engine::Particle p;
  // A lifetime of 100 s outlasts the half-second frame, so the particle is still there to be read
  // after the step.
  p.startLifetime = p.remainingLifetime = 100;
  std::vector<engine::Particle> one{p};
  system->SetParticles(one);
  world.Step();
  std::vector<engine::Particle> out;
  ASSERT_EQ(system->GetParticles(out), 1);
  EXPECT_GT(out[0].position.x, 10.0f);  // 0 + 10 x 2 = 20: past the target
}

TEST(ParticleEffectTest, SlerpBlendsDirectionAndLength) {
  // Halfway between lengths 1 and 2 is 1.5, and halfway through the right angle x equals y, about
  // 1.06 each. A straight blend would give (0.5, 1, 0), with length 1.118.
  const Vector3 v = SlerpUnclamped({1, 0, 0}, {0, 2, 0}, 0.5f);
  EXPECT_NEAR(v.Magnitude(), 1.5f, 1e-4f);
  EXPECT_NEAR(v.x, v.y, 1e-4f);
}

TEST(TurntableRotatorTest, SmallInputIgnoredInputTurnsAndIdleAutoTurns) {
  TestWorld world;
  GameObject* go = GameObject::Create("turntable");
  auto* rotator = go->AddComponent<TurntableRotator>();
  world.Step();
  // The test never hands this value to the rotator, yet SetValue reaches it at once: the checks
  // below follow with no step in between.
  ActiveStateValue value;
  // Thirty frames are half a second, short of the one second after which the turntable turns by
  // itself, so its angle is still 0.
  world.Step(30);
  const float before = rotator->IdleTimer();
  // An input this small must neither reset the idle timer nor turn the object.
  value.SetValue(0.005f);
  EXPECT_FLOAT_EQ(rotator->IdleTimer(), before);
  EXPECT_NEAR(go->GetTransform()->LocalEulerAngles().y, 0.0f, 1e-4f);
  value.SetValue(-0.5f);
  EXPECT_EQ(rotator->IdleTimer(), 0.0f);
  // An input of -0.5 gives +0.25 degrees, so the turn runs against the sign of the input.
  EXPECT_NEAR(go->GetTransform()->LocalEulerAngles().y, 0.25f, 1e-3f);
  world.Step(61);  // idle timer passes 1 s
  const float a = go->GetTransform()->LocalEulerAngles().y;
  // The automatic turn is measured over one frame, so the exact frame in which it began does not
  // matter.
  world.Step();
  EXPECT_NEAR(go->GetTransform()->LocalEulerAngles().y - a, 0.025f, 1e-3f);
}

TEST(LocalRotatorTest, AddsStepsToQuaternionComponentsOnlyWhileEnabled) {
  TestWorld world(0.02f);
  GameObject* go = GameObject::Create("rotor");
  auto* rotator = go->AddComponent<LocalRotator>();
  // The step is added to the quaternion's x component and is not an angle in degrees.
  rotator->SetStep(0.01f, 0, 0);
  world.Step();
  const float x = go->GetTransform()->LocalRotation().x;
  EXPECT_GT(x, 0.0f);
  rotator->SetEnabled(false);
  world.Step(10);
  EXPECT_FLOAT_EQ(go->GetTransform()->LocalRotation().x, x);
}

TEST(PositionBlendEffectTest, ProgressIsClampedToStartAndTarget) {
  TestWorld world;
  GameObject* go = GameObject::Create("prop");
  // The start position is set before the first step, because the blend runs from there to the
  // target.
  go->GetTransform()->SetPosition({1, 0, 0});
  auto* blend = go->AddComponent<PositionBlendEffect>();
  blend->SetTargetPosition({5, 2, 0});
  world.Step();
  // From x = 1 to x = 5, progress 0.5 gives 1 + 0.5 x 4 = 3. Without the clamp 1.5 would give 7
  // and -1 would give -3.
  for (auto [progress, x] : {std::pair{1.5f, 5.0f}, std::pair{-1.0f, 1.0f}, std::pair{0.5f, 3.0f}}) {
    blend->SetProgress(progress);
    world.Step();
    EXPECT_NEAR(go->GetTransform()->Position().x, x, 1e-4f) << progress;
  }
}

TEST(MaterialFadeEffectTest, NothingWrittenAtStartThenChangesWrite) {
  TestWorld world;
  GameObject* go = GameObject::Create("faded");
  auto* renderer = AddRenderer(go);
  auto* fade = go->AddComponent<MaterialFadeEffect>();
  // A value set before the first step is taken as already shown, so three frames pass without the
  // property appearing on the material.
  fade->SetValue(0.3f);
  world.Step(3);
  // Fetched once and read again after the change, so the effect has to write to this same material
  // object.
  engine::Material* m = renderer->GetMaterial();
  EXPECT_FALSE(m->HasProperty(engine::ShaderProperty::Fade()));
  fade->SetValue(0.6f);
  fade->SetColor(engine::Color(1, 0, 0, 1));
  world.Step();
  EXPECT_FLOAT_EQ(m->GetFloat(engine::ShaderProperty::Fade()), 0.6f);
  EXPECT_EQ(m->GetColor(engine::ShaderProperty::EmissionColor()), engine::Color(1, 0, 0, 1));
}

TEST(SpriteColorEffectTest, ChildInactiveAtStartIsLeftAlone) {
  TestWorld world;
  GameObject* go = GameObject::Create("sprites");
  auto* own = go->AddComponent<engine::SpriteRenderer>();
  GameObject* child = GameObject::Create("child");
  child->GetTransform()->SetParent(go->GetTransform());
  auto* hidden = child->AddComponent<engine::SpriteRenderer>();
  // The child is inactive when the effect starts, and activating it later does not bring it in, so
  // it keeps its white.
  child->SetActive(false);
  auto* effect = go->AddComponent<SpriteColorEffect>();
  effect->SetColor(engine::Color(0, 1, 0, 1));
  world.Step();
  child->SetActive(true);
  world.Step();
  EXPECT_EQ(own->Color(), engine::Color(0, 1, 0, 1));
  EXPECT_EQ(hidden->Color(), engine::Color::White());
}

// The cell index shown: column + row x columns, read back from the offset.
int CellOf(engine::Material* m, int columns, int rows) {
  const engine::Vector2 o = m->GetTextureOffset(engine::ShaderProperty::MainTex());
  // Rounding guards against float error: column 3 of 4 has offset 0.75, and a product just under 3
  // would truncate to 2.
  const int column = static_cast<int>(std::lround(o.x * columns));
  // Texture offsets count up from the bottom while rows count down from the top. With 4 rows,
  // offset 0.75 gives 1, the top row; offset 0 gives 4, which wraps to 0.
  int row = static_cast<int>(std::lround((1.0f - o.y) * rows)) % rows;  // 1 = top row
  // Shifts to rows from 0, adding rows first so that the 0 of the bottom row becomes 3 and not -1.
  row = (row - 1 + rows) % rows;
  return column + row * columns;
}

TEST(MaterialFlipbookEffectTest, LoopsToLoopStartOrToZeroWhenOutsideTheSheet) {
  // A 4 x 4 sheet has cells 0 to 15, so 16 is the first loop start outside it: the loop then goes
  // back to 0 and an error is logged.
  for (auto [loopStart, expected, logged] : {std::tuple{3, 3, false}, std::tuple{16, 0, true}}) {
    TestWorld world(0.1f);  // one tick of 10 frames per second per frame
    GameObject* go = GameObject::Create("sign");
    auto* renderer = AddRenderer(go);
    auto* flipbook = go->AddComponent<MaterialFlipbookEffect>();
    flipbook->SetSheet(4, 4, 10, loopStart);
    std::vector<int> cells;
    // Eighteen frames cover the sixteen cells and leave room for the one that follows the last.
    for (int i = 0; i < 18; ++i) {
      world.Step();
      cells.push_back(CellOf(renderer->GetMaterial(), 4, 4));
    }
    // Looking for cell 15 by value keeps the test independent of the frame in which the first tick
    // falls.
    const auto it = std::find(cells.begin(), cells.end(), 15);
    ASSERT_NE(it, cells.end());
    ASSERT_NE(it + 1, cells.end());
    EXPECT_EQ(*(it + 1), expected) << loopStart;
    EXPECT_EQ(world.HasLog(engine::LogType::Error, "loop start"), logged);
  }
}

TEST(MaterialFlipbookEffectTest, ZeroColumnsLogsAndDisables) {
  TestWorld world;
  GameObject* go = GameObject::Create("sign");
  AddRenderer(go);
  auto* flipbook = go->AddComponent<MaterialFlipbookEffect>();
  flipbook->SetSheet(0, 4, 10, 0);
  world.Step(3);
  EXPECT_FALSE(flipbook->IsEnabled());
  EXPECT_TRUE(world.HasLog(engine::LogType::Error, "at least 1"));
}

TEST(MaterialScrollEffectTest, BothFlagsScrollAlongXOnly) {
  TestWorld world;
  GameObject* go = GameObject::Create("water");
  auto* renderer = AddRenderer(go);
  // With both flags set x takes the scroll, and y must stay exactly 0.
  go->AddComponent<MaterialScrollEffect>()->SetScroll(0.5f, true, true);
  world.Step(30);
  const engine::Vector2 o = renderer->GetMaterial()->GetTextureOffset(engine::ShaderProperty::MainTex());
  EXPECT_GT(o.x, 0.0f);
  EXPECT_EQ(o.y, 0.0f);
}

TEST(FloatBobEffectTest, KeepsBaseXAndZ) {
  TestWorld world;
  GameObject* go = GameObject::Create("buoy");
  go->GetTransform()->SetPosition({2, 1, 3});
  go->AddComponent<FloatBobEffect>();
  // This step lets the bob take (2, 1, 3) as its base. The move below must then be undone in x and
  // z, since those are written from the base and not from the current position.
  world.Step();
  go->GetTransform()->SetPosition({7, 1, 7});
  world.Step(20);
  const Vector3 p = go->GetTransform()->Position();
  EXPECT_FLOAT_EQ(p.x, 2.0f);
  EXPECT_FLOAT_EQ(p.z, 3.0f);
  // The height may swing at most 0.5 either side of the base height 1, whatever point of the wave
  // frame 21 falls on.
  EXPECT_LE(std::fabs(p.y - 1.0f), 0.5f + 1e-4f);
}

}  // namespace
}  // namespace game
