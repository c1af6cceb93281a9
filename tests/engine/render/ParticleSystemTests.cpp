// ParticleSystem: seeded emission, bursts, shapes, lifetime modules, particle read and write, play
// on activation, and the billboards it adds to a frame.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/TestWorld.h"

namespace engine {
namespace {

// Checks particle emission, shapes, lifetime modules and billboards on systems built by one helper
// with a fixed seed. Tests either let the world's clock drive emission through Play and Step, or
// call Emit to get an exact number of particles at once and read them back with GetParticles. The
// last test goes one stage further and inspects the geometry that a world step leaves in the
// render frame.
ParticleSystem* MakeSystem(bool playOnAwake = false) {
  GameObject* go = GameObject::Create("fx");
  // The object stays inactive while the component is set up, because activation is what starts a
  // play-on-awake system; the flag and seed must be in place by then.
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->Main().playOnAwake = playOnAwake;
  ps->SetRandomSeed(7);
  go->SetActive(true);
  return ps;
}

TEST(ParticleSystemTest, BurstsAndRateEmitOnTheSimulationClockAndParticlesDieAtTheirLifetime) {
  testing::TestWorld world(0.1f);
  ParticleSystem* ps = MakeSystem();
  // 0.45 s falls between two 0.1 s steps, so deaths do not hinge on rounding at a step boundary:
  // particles born at 0.1 s expire at 0.55 s and are gone at 0.6 s.
  ps->Main().startLifetime = 0.45f;
  ps->Main().duration = 1;
  ps->Main().loop = false;
  ps->Emission().rateOverTime = 10;
  ps->Emission().bursts = {{0.0f, 20, 2, 0.3f, 1.0f}};
  EXPECT_TRUE(ps->IsStopped());
  ps->Play();
  world.Step(1);  // 0.1 s: the first burst cycle and one particle from the rate
  EXPECT_EQ(ps->ParticleCount(), 21);
  world.Step(3);  // 0.4 s: the second cycle at 0.3 s, three more from the rate
  EXPECT_EQ(ps->ParticleCount(), 44);
  world.Step(2);  // 0.6 s: two more from the rate; the 21 born in the first step have died
  // 44 + 2 - 21 = 25: the 20 of the second burst cycle and the five rate particles born from 0.2 s
  // on.
  EXPECT_EQ(ps->ParticleCount(), 25);
  world.Step(10);  // past the duration: no longer emitting, every particle gone
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_TRUE(ps->IsStopped());
}

TEST(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
  testing::TestWorld world(0.1f);
  std::vector<Particle> first, second;
  for (auto* out : {&first, &second}) {
    ParticleSystem* ps = MakeSystem();
    ps->Shape().shapeType = ParticleSystemShapeType::Sphere;
    // A speed range makes each launch draw a random value, so the magnitudes compared below depend
    // on the seed as well as the positions do.
    ps->Main().startSpeed = ParticleMinMax(1, 3);
    ps->Emit(50);
    ps->GetParticles(*out);
  }
  ASSERT_EQ(first.size(), 50u);
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].position, second[i].position);
    EXPECT_FLOAT_EQ(first[i].velocity.Magnitude(), second[i].velocity.Magnitude());
  }
}

TEST(ParticleSystemTest, ShapesPlaceAndAimParticles) {
  testing::TestWorld world;
  ParticleSystem* ps = MakeSystem();
  std::vector<Particle> out;
  ps->Shape().shapeType = ParticleSystemShapeType::Sphere;
  ps->Shape().radius = 2;
  ps->Emit(200);
  ps->GetParticles(out);
  for (const Particle& p : out) EXPECT_LE(p.position.Magnitude(), 2.0001f);

  // Without clearing, the sphere's particles would still be in the system and be tested against
  // the box limits.
  ps->Clear();
  ps->Shape().shapeType = ParticleSystemShapeType::Box;
  // The scale is the full edge length, so particles lie within half of it on either side of the
  // centre: 1, 2 and 3.
  ps->Shape().scale = {2, 4, 6};
  ps->Emit(200);
  ps->GetParticles(out);
  for (const Particle& p : out) {
    EXPECT_LE(std::abs(p.position.x), 1.0f);
    EXPECT_LE(std::abs(p.position.y), 2.0f);
    EXPECT_LE(std::abs(p.position.z), 3.0f);
    EXPECT_EQ(Vector3::Normalize(p.velocity), Vector3::Forward());
  }

  ps->Clear();
  ps->Shape().shapeType = ParticleSystemShapeType::Cone;
  // The angle is measured from the +Z axis to the cone's side, not across the whole opening.
  // Particles start on the flat base at z = 0.
  ps->Shape().angle = 30;
  ps->Emit(200);
  ps->GetParticles(out);
  for (const Particle& p : out) {
    EXPECT_LE(Vector3::Angle(p.velocity, Vector3::Forward()), 30.01f);
    EXPECT_NEAR(p.position.z, 0.0f, 1e-6f);
  }
}

TEST(ParticleSystemTest, LifetimeModulesSetParticlesAndPlayOnActivation) {
  testing::TestWorld world(0.1f);
  ParticleSystem* ps = MakeSystem();
  ps->ColorOverLifetime().enabled = true;
  ps->ColorOverLifetime().keys = {{0, Color::White()}, {1, Color(1, 0, 0, 0)}};
  ps->SizeOverLifetime().enabled = true;
  ps->SizeOverLifetime().size = {{0, 1}, {1, 3}};
  Particle p;
  p.startLifetime = 2;
  p.remainingLifetime = 1;
  p.startSize = 2;
  Particle dead = p;
  dead.remainingLifetime = 0;
  // The count of 2 takes the first two entries, leaving the third unread; the dead one is then
  // dropped, so one particle remains.
  ps->SetParticles({p, dead, p}, 2);
  EXPECT_EQ(ps->ParticleCount(), 1);
  std::vector<Particle> out;
  ASSERT_EQ(ps->GetParticles(out), 1);
  // With 1 s left of 2 s the particle is halfway through its life. The size curve gives 2 there,
  // times the start size 2 makes 4; green and alpha, both fading from 1 to 0, are at 0.5.
  EXPECT_FLOAT_EQ(ps->CurrentSize(out[0]), 4.0f);
  const Color c = ps->CurrentColor(out[0]);
  EXPECT_FLOAT_EQ(c.g, 0.5f);
  EXPECT_FLOAT_EQ(c.a, 0.5f);

  ParticleSystem* awake = MakeSystem(true);
  EXPECT_TRUE(awake->IsPlaying());
  awake->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_TRUE(awake->IsStopped());
  // Play on awake applies to a later activation too, even after an explicit stop.
  awake->GetGameObject()->SetActive(false);
  awake->GetGameObject()->SetActive(true);
  EXPECT_TRUE(awake->IsPlaying());
}

TEST(ParticleSystemTest, EachParticleIsACameraFacingSquareInTheFrame) {
  testing::TestWorld world;
  GameObject* camGo = GameObject::Create("cam");
  camGo->GetTransform()->SetPosition({0, 0, -10});
  camGo->AddComponent<Camera>();
  ParticleSystem* ps = MakeSystem();
  // Zero speed and no shape keep all three particles at the origin through the step, which makes
  // the corner positions predictable.
  ps->Main().startSpeed = 0;
  ps->Main().startSize = 2;
  ps->Shape().enabled = false;
  ps->Emit(3);
  world.Step(1);
  const RenderFrame& frame = RenderSystem::LastFrame();
  ASSERT_GE(frame.passCount, 1u);
  ASSERT_EQ(frame.passes[0].transparent.size(), 1u);
  // Three squares share one draw: 3 x 6 indices = 18 and 3 x 4 vertices = 12. Size 2 puts the
  // corners 1 unit from the centre, in the XY plane because the camera looks along Z.
  EXPECT_EQ(frame.passes[0].transparent[0].indexCount, 18u);
  EXPECT_EQ(frame.dynamicVertices.size(), 12u);
  EXPECT_EQ(frame.dynamicVertices[2].position, Vector3(1, 1, 0));
}

}  // namespace
}  // namespace engine
