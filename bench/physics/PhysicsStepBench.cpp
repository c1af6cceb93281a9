// One physics step of 200 live dynamic spheres in the static playfield, through engine/physics and,
// side by side, through raw Bullet with the same bodies. Every 250 steps (5 s) the spheres are thrown
// again from their start points (outside the timing) so that they stay live rather than asleep.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/TestWorld.h"

namespace {

constexpr int Spheres = 200;
constexpr float Radius = 0.1f;
constexpr float Step = 0.02f;
constexpr int StepsPerThrow = 250;
// The same surfaces as the engine's default (friction 0.6 between two surfaces; Bullet multiplies
// the two values) and the engine's default angular drag of 0.05 in Bullet's damping terms.
const float SurfaceFriction = std::sqrt(0.6f);
// Bullet multiplies angular velocity by (1 - damping) raised to the step length. The engine's
// factor for one step is 1 / (1 + 0.02 * 0.05) = 1 / 1.001; raised to 1 / 0.02 = 50 and taken from
// 1 it gives about 0.0488, and Bullet's power of 0.02 turns that back into 1 / 1.001 a step.
const float AngularDamping = 1.0f - std::pow(1.0f / (1.0f + Step * 0.05f), 1.0f / Step);

// Sizes are full edge lengths. The floor, centred at y = -0.5 and 1 high, has its top at y = 0,
// and a wall centred at 2.05 and 0.1 thick has its inner face at 2.0.
struct Box {
  engine::Vector3 center, size;
};
// The playfield: a floor and four walls around a 4 m by 4 m area.
const Box Playfield[] = {
    {{0, -0.5f, 0}, {6, 1, 6}},   {{-2.05f, 1, 0}, {0.1f, 2, 4}}, {{2.05f, 1, 0}, {0.1f, 2, 4}},
    {{0, 1, -2.05f}, {4, 2, 0.1f}}, {{0, 1, 2.05f}, {4, 2, 0.1f}},
};

struct Throw {
  engine::Vector3 position, velocity;
};

// Seeds the generator on each call, so both benchmarks throw the same spheres the same way. The
// starts form two layers of 10 by 10: sphere 137 starts at x = -1.6 + 0.32 * 7 = 0.64, z = -1.6 +
// 0.32 * 3 = -0.64 and y = 0.6. Neighbours are at least 0.3 apart and the spheres 0.2 wide, so
// none overlap at the start.
std::vector<Throw> MakeThrows() {
  engine::Random::InitState(7);
  std::vector<Throw> out;
  for (int i = 0; i < Spheres; ++i) {
    const float x = -1.6f + 0.32f * static_cast<float>(i % 10);
    const float z = -1.6f + 0.32f * static_cast<float>((i / 10) % 10);
    const float y = 0.3f + 0.3f * static_cast<float>(i / 100);
    // The calls stand in a braced list, which C++ evaluates left to right, so each velocity
    // component takes a fixed place in the random sequence.
    out.push_back({{x, y, z}, {engine::Random::Range(-2.5f, 2.5f), engine::Random::Range(0.0f, 2.5f),
                               engine::Random::Range(-2.5f, 2.5f)}});
  }
  return out;
}

void EngineStep(benchmark::State& state) {
  engine::testing::TestWorld world(Step);
  // The timed loop makes the physics steps itself through Simulate, one per iteration.
  engine::Physics::SetSimulationMode(engine::SimulationMode::Script);
  for (const Box& b : Playfield) {
    auto* go = engine::GameObject::Create("wall");
    go->GetTransform()->SetPosition(b.center);
    go->AddComponent<engine::BoxCollider>()->SetSize(b.size);
  }
  const auto throws = MakeThrows();
  std::vector<engine::Rigidbody*> bodies;
  for (int i = 0; i < Spheres; ++i) {
    auto* go = engine::GameObject::Create("sphere");
    go->AddComponent<engine::SphereCollider>()->SetRadius(Radius);
    bodies.push_back(go->AddComponent<engine::Rigidbody>());
  }
  auto rethrow = [&] {
    for (int i = 0; i < Spheres; ++i) {
      bodies[static_cast<size_t>(i)]->GetTransform()->SetPosition(throws[static_cast<size_t>(i)].position);
      bodies[static_cast<size_t>(i)]->SetVelocity(throws[static_cast<size_t>(i)].velocity);
    }
  };
  rethrow();
  int steps = 0;
  for (auto _ : state) {
    engine::Physics::Simulate(Step);
    // Steps are counted from 1, so the first new throw comes after step 250, not before the first
    // step.
    if (++steps % StepsPerThrow == 0) {
      state.PauseTiming();
      rethrow();
      state.ResumeTiming();
    }
  }
}

// The world keeps bare pointers to its dispatcher, broadphase, solver and configuration, so they
// are declared before it and destroyed after it. The shapes, statics and bodies are owned by the
// vectors here, not by the world.
void RawBulletStep(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  for (const Box& b : Playfield) {
    // btBoxShape takes half extents, so the floor's 6 by 1 by 6 becomes 3 by 0.5 by 3.
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shapes.back().get());
    o->setFriction(SurfaceFriction);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(b.center.x, b.center.y, b.center.z)));
    world.addCollisionObject(o.get());
    statics.push_back(std::move(o));
  }
  const auto throws = MakeThrows();
  btSphereShape sphere(Radius);
  btVector3 inertia;
  // A dynamic body needs its inertia given, or it would not turn. For a solid sphere of mass 1 and
  // radius 0.1 this is 0.4 * 1 * 0.01 = 0.004 on each axis.
  sphere.calculateLocalInertia(1.0f, inertia);
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (int i = 0; i < Spheres; ++i) {
    // With no motion state, the body's pose lives in its world transform alone, which rethrow sets
    // directly. All the bodies share one sphere shape.
    bodies.push_back(std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, &sphere, inertia)));
    bodies.back()->setFriction(SurfaceFriction);
    bodies.back()->setDamping(0, AngularDamping);
    // A body that moves more than 0.1 in one step, which is 5 m/s at 0.02 s, is swept along its
    // path with a sphere of radius 0.09, so that it cannot jump through a thin wall.
    bodies.back()->setCcdMotionThreshold(Radius);
    bodies.back()->setCcdSweptSphereRadius(Radius * 0.9f);
    world.addRigidBody(bodies.back().get());
  }
  auto rethrow = [&] {
    for (int i = 0; i < Spheres; ++i) {
      const Throw& t = throws[static_cast<size_t>(i)];
      btRigidBody& b = *bodies[static_cast<size_t>(i)];
      b.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(t.position.x, t.position.y, t.position.z)));
      b.setLinearVelocity(btVector3(t.velocity.x, t.velocity.y, t.velocity.z));
      b.setAngularVelocity(btVector3(0, 0, 0));
      // Setting a velocity does not wake a sleeping body; without this, spheres that had come to
      // rest would stay put and make the step cheaper.
      b.activate(true);
    }
  };
  rethrow();
  int steps = 0;
  for (auto _ : state) {
    // Zero substeps makes Bullet advance by exactly the given time in a single step, without its
    // accumulator for fixed substeps.
    world.stepSimulation(Step, 0);
    if (++steps % StepsPerThrow == 0) {
      state.PauseTiming();
      rethrow();
      state.ResumeTiming();
    }
  }
  // The bodies and statics were declared after the world and so are destroyed before it; they are
  // taken out first so that it never holds pointers to freed objects.
  for (auto& b : bodies) world.removeRigidBody(b.get());
  for (auto& o : statics) world.removeCollisionObject(o.get());
}

}  // namespace

// The fixed count gives both benchmarks the same workload: 2500 steps hold ten stretches of 250.
// Only the aggregates over the five repetitions are printed.
BENCHMARK(EngineStep)->Unit(benchmark::kMillisecond)->Iterations(2500)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(RawBulletStep)->Unit(benchmark::kMillisecond)->Iterations(2500)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
