// The spawner: random kinds, merge records turned into objects and events, the launch, builds from
// the lineup (bad entries, rebuilds) and failures inside the merge pass.

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "game/gameplay/ThrowableSpawnRequest.h"
#include "game/services/save/SaveManager.h"
#include "tests/game/gameplay/GameplayWorld.h"

namespace game {
namespace {

using engine::Vector3;
using testing::GameplayWorld;

using ThrowableSpawnerTest = GameplayWorld;

// The limit is the smaller of five and the pool count: eleven pools give kinds 0 to 4, three pools
// give 0 to 2.
TEST_F(ThrowableSpawnerTest, RandomKindsStayBelowTheLimitAndThePoolCount) {
  struct Case {
    int pools;
    int upper;
  };
  for (const Case c : {Case{11, 5}, Case{3, 3}}) {
    ThrowableSpawner* spawner = MakeSpawner(c.pools);
    std::set<int> seen;
    // With even odds over five kinds, 400 draws practically cannot miss one, so the size of the
    // set, its lowest and its highest value together show that the kinds run from 0 to upper - 1
    // without a gap.
    for (int i = 0; i < 400; ++i) seen.insert(spawner->PickRandomKind());
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.upper)) << c.pools;
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), c.upper - 1);
    // The old spawner is destroyed and a frame is run before the next case makes its own, so the
    // cases do not share a live spawner.
    engine::Object::Destroy(spawner->GetGameObject());
    m_world.Step(1);
  }
}

// The spawner answers while the request is being sent, which is why the task is complete without
// stepping the world.
TEST_F(ThrowableSpawnerTest, ARequestGetsAnObjectAndTheNextKind) {
  ThrowableSpawner* spawner = MakeSpawner();
  engine::GameObject* holder = engine::GameObject::Create("Hold Point");
  ThrowableSpawnRequest request;
  ThrowableObject* published = nullptr;
  // The address of the local goes in as listener state because the handler captures nothing. The
  // listener must therefore be disposed before that local goes out of scope, as the last line
  // does.
  MessageListener listener = MessageChannel<ThrowableSpawnedMessage>::Subscribe<ThrowableObject*>(
      &published, [](ThrowableSpawnedMessage* m, ThrowableObject** out) { *out = m->Object(); });
  // Kind -1 leaves the choice to the spawner. The result pairs the object with the kind that comes
  // next, and both come from the random range 0 to 4.
  engine::Task<SpawnResult> send = request.SendAsync(-1, holder->GetTransform(), Vector3(0, 1, 0), false, spawner);
  ASSERT_TRUE(send.IsCompleted());
  const SpawnResult result = send.GetResult();
  ASSERT_NE(result.first, nullptr);
  EXPECT_GE(result.first->Kind(), 0);
  EXPECT_LT(result.first->Kind(), 5);
  EXPECT_GE(result.second, 0);
  EXPECT_LT(result.second, 5);
  EXPECT_TRUE(result.first->IsInUse());
  // The object is named after its kind number and sits under its pool's container, not under the
  // hold point whose transform went in with the request.
  EXPECT_EQ(result.first->GetGameObject()->Name(), std::to_string(result.first->Kind()));
  EXPECT_EQ(result.first->GetTransform()->Parent(), spawner->Pools()[static_cast<size_t>(result.first->Kind())].Container());
  EXPECT_EQ(published, result.first);

  // A kind outside the pools fails inside the publish and reaches the requester.
  engine::Task<SpawnResult> bad = request.SendAsync(11, nullptr, Vector3(), false, spawner);
  // The pools are numbered 0 to 10, so 11 is the first kind outside. The error is stored in the
  // completed task and comes out of GetResult, not out of SendAsync.
  ASSERT_TRUE(bad.IsCompleted());
  EXPECT_THROW(bad.GetResult(), engine::ArgumentOutOfRangeException);
  listener.Dispose();
}

// One step works through the three queued records in the order they were added. Kinds 2 and 5 give
// an object and an event, kind 11 gives an event alone.
TEST_F(ThrowableSpawnerTest, RecordsOfOneFrameBecomeObjectsAndEventsInOrder) {
  ThrowableSpawner* spawner = MakeSpawner();
  spawner->AddMerge(MergeRecord(engine::Guid::NewGuid(), engine::Guid::NewGuid(), 2, Vector3(0.1f, 0.5f, 0), Vector3()));
  spawner->AddMerge(MergeRecord(engine::Guid::NewGuid(), engine::Guid::NewGuid(), 5, Vector3(-0.1f, 0.5f, 0), Vector3()));
  spawner->AddMerge(MergeRecord(engine::Guid::NewGuid(), engine::Guid::NewGuid(), 11, Vector3(0, 0.7f, 0), Vector3()));
  m_world.Step(1);
  ASSERT_EQ(m_heard.merges.size(), 3u);
  EXPECT_EQ(m_heard.merges[0].kind, 2);
  EXPECT_EQ(m_heard.merges[1].kind, 5);
  EXPECT_EQ(m_heard.merges[2].kind, 11);
  EXPECT_EQ(m_heard.merges[2].instanceId, 0) << "past the top kind no object is made";
  EXPECT_EQ(m_heard.merges[2].position, Vector3(0, 0.7f, 0));
  EXPECT_TRUE(spawner->PendingMerges().empty());
  for (int i = 0; i < 2; ++i) {
    const auto& seen = m_heard.merges[static_cast<size_t>(i)];
    ThrowableObject* made = nullptr;
    // The event identifies the object by instance ID, so the object is looked up among the
    // children of its kind's container.
    for (int k = 0; k < spawner->Pools()[static_cast<size_t>(seen.kind)].Container()->ChildCount(); ++k) {
      auto* o = spawner->Pools()[static_cast<size_t>(seen.kind)].Container()->GetChild(k)->GetGameObject()->GetComponent<ThrowableObject>();
      if (o->GetGameObject()->GetInstanceID() == seen.instanceId) made = o;
    }
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsInUse());
    EXPECT_TRUE(made->IsColliderEnabled());
    EXPECT_FALSE(made->IsLive()) << "popping in";
    EXPECT_TRUE(made->Body()->IsKinematic());
  }
  // By now the pop-ins have had time to finish, and neither their end nor the extra frames may
  // announce a merge a second time.
  m_world.StepSeconds(0.6f);
  EXPECT_EQ(m_heard.merges.size(), 3u);
}

// A merged object starts near half scale, kinematic and over-bright, and reaches full scale,
// normal colour and free movement roughly half a second later.
TEST_F(ThrowableSpawnerTest, ThePopInEndsDynamicAndLive) {
  ThrowableSpawner* spawner = MakeSpawner();
  spawner->AddMerge(MergeRecord(engine::Guid::NewGuid(), engine::Guid::NewGuid(), 3, Vector3(0, 2, 0), Vector3()));
  m_world.Step(1);
  ThrowableObject* made = nullptr;
  for (int k = 0; k < spawner->Pools()[3].Container()->ChildCount(); ++k) {
    auto* o = spawner->Pools()[3].Container()->GetChild(k)->GetGameObject()->GetComponent<ThrowableObject>();
    // Nothing else was taken from this pool, so the child in use is the merged one.
    if (o->IsInUse()) made = o;
  }
  ASSERT_NE(made, nullptr);
  const float full = spawner->KindSettings() ? 1.0f : 1.0f;
  EXPECT_NEAR(made->GetTransform()->LocalScale().x, 0.5f * full, 0.1f);
  auto* renderer = made->MeshRenderer();
  EXPECT_GT(renderer->SharedMaterial()->GetColor("_BaseColor").r, 1.0f) << "flashing over-bright";
  m_world.StepSeconds(0.55f);
  EXPECT_TRUE(made->IsLive());
  EXPECT_FALSE(made->Body()->IsKinematic());
  EXPECT_FLOAT_EQ(made->GetTransform()->LocalScale().x, 1.0f);
  // The material is fetched again instead of being kept from the first check, so this holds
  // whether the colour was reset or the material was swapped.
  EXPECT_LE(renderer->SharedMaterial()->GetColor("_BaseColor").r, 1.0f);
}

// The values fit a straight fall from 1.5 to 0.5 over a distance of 0.5: at 0.25, halfway, the
// force is 1.5 - 0.5 * 1.0 = 1.0, and at 3 it stays at the far value.
TEST_F(ThrowableSpawnerTest, TheLaunchUpForceFallsWithDistance) {
  ThrowableSpawner* spawner = MakeSpawner();
  EXPECT_FLOAT_EQ(spawner->LaunchUpForce(0.0f), 1.5f);
  EXPECT_FLOAT_EQ(spawner->LaunchUpForce(0.25f), 1.0f);
  EXPECT_FLOAT_EQ(spawner->LaunchUpForce(3.0f), 0.5f);
  // Dividing the distance by a maximum of 0 has no usable result, so this case needs its own
  // answer.
  spawner->SetLaunch(0.0f, 1.5f, 0.5f, 1.0f, 0);
  EXPECT_FLOAT_EQ(spawner->LaunchUpForce(0.25f), 1.5f) << "a max distance of 0 keeps the near force";
}

// The build handles kinds in order and gives up at entry 4, so kinds 5 to 10 stay without a set-up
// pool although their entries are good.
TEST_F(ThrowableSpawnerTest, ABadLineupEntryStopsTheBuildThere) {
  struct Case {
    const char* name;
    int entry4;
  };
  // 999 is beyond the object table; row 20 is a disabled object without preloaded assets.
  for (const Case c : {Case{"out of range", 999}, Case{"disabled", 20}, Case{"no entry", SaveData::NoEntry}}) {
    SCOPED_TRACE(c.name);
    // The lineup is set before the spawner exists, so whichever build of that spawner runs first
    // already meets the bad entry.
    SaveManager::Instance().SetLineup({0, 1, 2, 3, c.entry4, 5, 6, 7, 8, 9, 10});
    m_world.ClearLogs();
    ThrowableSpawner* spawner = MakeSpawner();
    engine::Task<bool> build = spawner->BuildPoolsAsync();
    ASSERT_TRUE(m_world.StepUntil([&] { return build.IsCompleted(); }, 100));
    // A bad entry is reported by a false result and an error log, not by an exception, and the
    // building flag must be cleared on this path too.
    EXPECT_FALSE(build.GetResult());
    EXPECT_FALSE(ThrowableSpawner::IsBuilding());
    EXPECT_GE(m_world.CountLogs(engine::LogType::Error), 1);
    for (int k = 0; k < 11; ++k) EXPECT_EQ(spawner->Pools()[static_cast<size_t>(k)].IsSetUp(), k < 4) << k;
    EXPECT_NE(spawner->Take(3, nullptr, Vector3(), false), nullptr);
    // Kind 5 is inside the pool range but its pool was not set up, hence a different exception
    // from the one for a kind outside the range.
    EXPECT_THROW(spawner->Take(5, nullptr, Vector3(), false), engine::InvalidOperationException);
    ThrowableSpawnRequest request;
    engine::Task<SpawnResult> send = request.SendAsync(4, nullptr, Vector3(), false, spawner);
    ASSERT_TRUE(send.IsCompleted());
    EXPECT_THROW(send.GetResult(), engine::InvalidOperationException);
    engine::Object::Destroy(spawner->GetGameObject());
    m_world.Step(1);
  }
}

// A taken object stays a child of its pool's container, so replacing the container destroys it
// even while it is out of the pool. The Ref handles turn false once their targets are gone.
TEST_F(ThrowableSpawnerTest, ARebuildDestroysObjectsOutOfThePool) {
  ThrowableSpawner* spawner = MakeSpawner();
  engine::Ref<ThrowableObject> out(spawner->Take(2, nullptr, Vector3(), false));
  engine::Ref<engine::Transform> container(spawner->Pools()[2].Container());
  MessageChannel<SpawnerRebuildMessage>::PublishSignal();
  // The signal starts the build and returns. The flag is up at once, and the build finishes in
  // later frames.
  EXPECT_TRUE(ThrowableSpawner::IsBuilding());
  ASSERT_TRUE(m_world.StepUntil([] { return !ThrowableSpawner::IsBuilding(); }, 100));
  EXPECT_FALSE(out) << "destroyed with its container";
  EXPECT_FALSE(container);
  // The new pool is full again: the object that was out during the rebuild leaves no gap in the
  // count.
  EXPECT_EQ(spawner->Pools()[2].Count(), 10);
  EXPECT_NE(spawner->Pools()[2].Container(), nullptr);
}

// A record has to leave the queue even when a listener throws during its event, otherwise the next
// frame would make the same object again.
TEST_F(ThrowableSpawnerTest, AThrowingMergeHandlerReplaysNothing) {
  ThrowableSpawner* spawner = MakeSpawner();
  int calls = 0;
  MessageListener thrower = MessageChannel<IMergeEvent>::Subscribe<int>(&calls, [](IMergeEvent*, int* n) {
    ++*n;
    throw std::runtime_error("handler fault");
  });
  spawner->AddMerge(MergeRecord(engine::Guid::NewGuid(), engine::Guid::NewGuid(), 1, Vector3(0, 1, 0), Vector3()));
  // Three steps give a replay two further frames in which to show up.
  m_world.Step(3);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(spawner->PendingMerges().empty());
  // A full pool holds 10, so one merge leaves 9, while a replay in each of the three frames would
  // leave 7.
  EXPECT_EQ(spawner->Pools()[1].Count(), 9) << "one object made, not one per frame";
  EXPECT_GE(m_world.CountLogs(engine::LogType::Exception), 1);
  thrower.Dispose();
}

}  // namespace
}  // namespace game
