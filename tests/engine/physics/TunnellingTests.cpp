// Fast small bodies do not pass through the thinnest wall or the water: 1,000 seeded throws each.

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Random.h"

namespace physics_test {
namespace {

constexpr int Throws = 1000;
constexpr int Batch = 100;     // thrown together, on a layer whose bodies ignore each other
constexpr int BallLayer = 8;
constexpr float BallRadius = 0.05f;

struct ThrowCase {
  const char* name;
  float impulse;  // N·s on a 1 kg body; 2.5 is the throw loop's force
};

class TunnellingTest : public PhysicsTest, public ::testing::WithParamInterface<ThrowCase> {
 protected:
  void SetUp() override {
    Physics::IgnoreLayerCollision(BallLayer, BallLayer);
    Random::InitState(20240611);
  }
  // A direction with a random spread around `main` (its main component at least 0.4).
  static Vector3 Spread(const Vector3& main) {
    const Vector3 jitter(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
    return (main + jitter * 0.8f).Normalized();
  }
  GameObject* Throw(int index, const Vector3& from, const Vector3& direction) {
    GameObject* ball = Ball("ball" + std::to_string(index), from, BallRadius);
    ball->SetLayer(BallLayer);
    ball->GetComponent<Rigidbody>()->AddForce(direction * GetParam().impulse, ForceMode::Impulse);
    return ball;
  }
};

using WallTunnellingTest = TunnellingTest;
using WaterTunnellingTest = TunnellingTest;

TEST_P(WallTunnellingTest, NoThrowPassesTheThinnestWall) {
  GameObject* wall = GameObject::Create("wall");
  wall->AddComponent<BoxCollider>()->SetSize(Vector3(0.01f, 40, 40));  // 1 cm thick, at x = 0
  int escapes = 0;
  for (int done = 0; done < Throws; done += Batch) {
    std::vector<Ref<GameObject>> balls;
    for (int i = 0; i < Batch; ++i) {
      const Vector3 dir = Spread(Vector3(1, 0, 0));
      balls.emplace_back(Throw(i, Vector3(-0.3f, 2.0f, Random::Range(-5.0f, 5.0f)), dir));
    }
    world.Step(40);
    for (auto& b : balls) {
      if (b->GetTransform()->Position().x > 0.005f) ++escapes;
      Object::Destroy(b);
    }
    world.Step();
  }
  EXPECT_EQ(escapes, 0);
}

TEST_P(WaterTunnellingTest, NoThrowPassesTheWaterSurfaceUnnoticed) {
  GameObject* water = GameObject::Create("water");
  water->SetLayer(LayerMask::Water);
  water->GetTransform()->SetPosition(Vector3(0, -0.25f, 0));
  auto* volume = water->AddComponent<BoxCollider>();
  volume->SetSize(Vector3(40, 0.5f, 40));  // surface at y = 0
  volume->SetTrigger(true);
  int escapes = 0;
  for (int done = 0; done < Throws; done += Batch) {
    std::vector<Ref<GameObject>> balls;
    for (int i = 0; i < Batch; ++i) {
      const Vector3 dir = Spread(Vector3(0, -1, 0));
      GameObject* ball = Throw(i, Vector3(Random::Range(-5.0f, 5.0f), 1.0f, Random::Range(-5.0f, 5.0f)), dir);
      Record(ball);
      balls.emplace_back(ball);
    }
    log.clear();
    for (int step = 0; step < 100; ++step) world.Step();
    for (size_t i = 0; i < balls.size(); ++i) {
      if (Count(balls[i]->Name() + ".TriggerEnter:water") != 1) ++escapes;
      Object::Destroy(balls[i]);
    }
    world.Step();
  }
  EXPECT_EQ(escapes, 0);
}

// Bodies whose shape is a compound: the collider on a child object (even at no offset), or two
// colliders on the body's object. Thrown at 100 m/s at the 1 cm wall.
enum class Compound { ChildCollider, OffsetChildCollider, TwoColliders };

// A direction with a random spread around `main`, as the ball throws have.
Vector3 SpreadAround(const Vector3& main) {
  const Vector3 jitter(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
  return (main + jitter * 0.8f).Normalized();
}

class CompoundTunnellingTest : public PhysicsTest, public ::testing::WithParamInterface<Compound> {
 protected:
  void SetUp() override {
    Physics::IgnoreLayerCollision(BallLayer, BallLayer);
    Random::InitState(20240612);
  }
  GameObject* Throw(int index, const Vector3& from, const Vector3& direction) {
    GameObject* body = GameObject::Create("body" + std::to_string(index));
    body->SetLayer(BallLayer);
    body->GetTransform()->SetPosition(from);
    if (GetParam() == Compound::TwoColliders) {
      auto* a = body->AddComponent<SphereCollider>();
      a->SetRadius(BallRadius);
      a->SetCenter(Vector3(0, 0, -0.03f));
      auto* b = body->AddComponent<SphereCollider>();
      b->SetRadius(BallRadius);
      b->SetCenter(Vector3(0, 0, 0.03f));
    } else {
      GameObject* child = GameObject::Create("collider");
      child->SetLayer(BallLayer);
      child->GetTransform()->SetParent(body->GetTransform(), false);
      if (GetParam() == Compound::OffsetChildCollider) child->GetTransform()->SetLocalPosition(Vector3(0, 0.04f, 0));
      child->AddComponent<SphereCollider>()->SetRadius(BallRadius);
    }
    auto* rb = body->AddComponent<Rigidbody>();
    rb->AddForce(direction * 100.0f, ForceMode::Impulse);  // 1 kg: 100 m/s
    return body;
  }
};

TEST_P(CompoundTunnellingTest, NoThrowPassesTheThinnestWall) {
  GameObject* wall = GameObject::Create("wall");
  wall->AddComponent<BoxCollider>()->SetSize(Vector3(0.01f, 40, 40));  // 1 cm thick, at x = 0
  int escapes = 0;
  for (int done = 0; done < Throws; done += Batch) {
    std::vector<Ref<GameObject>> bodies;
    for (int i = 0; i < Batch; ++i) {
      const Vector3 dir = SpreadAround(Vector3(1, 0, 0));
      bodies.emplace_back(Throw(i, Vector3(-0.3f, 2.0f, Random::Range(-5.0f, 5.0f)), dir));
    }
    world.Step(10);
    for (auto& b : bodies) {
      for (auto* c : b->GetComponentsInChildren<Collider>()) {
        if (c->GetTransform()->Position().x > 0.005f) {
          ++escapes;
          break;
        }
      }
      Object::Destroy(b);
    }
    world.Step();
  }
  EXPECT_EQ(escapes, 0);
}

std::string CaseName(const ::testing::TestParamInfo<ThrowCase>& c) { return c.param.name; }

// Walls also at ten times the throw force, where only the swept test keeps the ball out.
INSTANTIATE_TEST_SUITE_P(Forces, WallTunnellingTest,
                         ::testing::Values(ThrowCase{"ThrowForce", 2.5f}, ThrowCase{"TenTimesThrowForce", 25.0f}),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Shapes, CompoundTunnellingTest,
                         ::testing::Values(Compound::ChildCollider, Compound::OffsetChildCollider, Compound::TwoColliders),
                         [](const ::testing::TestParamInfo<Compound>& c) {
                           switch (c.param) {
                             case Compound::ChildCollider: return "ChildCollider";
                             case Compound::OffsetChildCollider: return "OffsetChildCollider";
                             default: return "TwoColliders";
                           }
                         });
// Water is a trigger: it is only ever reached at throw speeds.
INSTANTIATE_TEST_SUITE_P(Forces, WaterTunnellingTest, ::testing::Values(ThrowCase{"ThrowForce", 2.5f}), CaseName);

}  // namespace
}  // namespace physics_test
