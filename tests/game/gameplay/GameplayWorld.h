#pragma once
// A test world with the shipped master data and object assets loaded, a ground, and helpers to
// make a spawner and to count the gameplay messages.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "game/framework/MessageChannel.h"
#include "game/gameplay/ContactEffectMessage.h"
#include "game/gameplay/GameplayCues.h"
#include "game/gameplay/GameplaySignals.h"
#include "game/gameplay/MergeEventMessage.h"
#include "game/gameplay/ThrowableObject.h"
#include "game/gameplay/ThrowableSpawner.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/ObjectAssetCache.h"
#include "game/services/save/SaveManager.h"

namespace game::testing {

struct MergeSeen {
  int32_t kind;
  engine::Vector3 position;
  int32_t instanceId;
};

// Counts of what the objects and the spawner publish.
struct Heard {
  int ground = 0;
  int kindContact = 0;
  std::vector<MergeSeen> merges;
  std::vector<ContactEffectMessage> effects;
  std::vector<GameplayCue> cues;

  static inline Heard* s_current = nullptr;
};

class GameplayWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    MasterDataStore::Instance().LoadSync(MasterDataKeys::AssetKey);
    engine::Task<> preload = ObjectAssetCache::Instance().LoadAsync();
    ASSERT_TRUE(m_world.StepUntil([&] { return preload.IsCompleted(); }, 60));
    preload.GetResult();
    // The spawner reads the lineup from the saved data, which needs a load first.
    engine::Task<> load = SaveManager::Instance().LoadAsync({});
    ASSERT_TRUE(m_world.StepUntil([&] { return load.IsCompleted(); }, 60));
    load.GetResult();
    Heard::s_current = &m_heard;
    GameplayCues::SetPlayer([](GameplayCue cue) {
      Heard::s_current->cues.push_back(cue);
      return 0;
    });
    m_listeners.push_back(MessageChannel<GroundContactMessage>::Subscribe<Heard>(
        &m_heard, [](GroundContactMessage*, Heard* h) { ++h->ground; }));
    m_listeners.push_back(MessageChannel<KindContactMessage>::Subscribe<Heard>(
        &m_heard, [](KindContactMessage*, Heard* h) { ++h->kindContact; }));
    m_listeners.push_back(MessageChannel<IMergeEvent>::Subscribe<Heard>(&m_heard, [](IMergeEvent* e, Heard* h) {
      h->merges.push_back({e->Kind(), e->Position(), e->InstanceId()});
    }));
    m_listeners.push_back(MessageChannel<ContactEffectMessage>::Subscribe<Heard>(
        &m_heard, [](ContactEffectMessage* m, Heard* h) { h->effects.push_back(*m); }));
  }
  void TearDown() override {
    for (const MessageListener& l : m_listeners) l.Dispose();
    GameplayCues::SetPlayer(nullptr);
    Heard::s_current = nullptr;
  }

  // A static box; the ground carries the tag "Ground".
  engine::GameObject* Box(const char* name, const engine::Vector3& position, const engine::Vector3& size,
                          const char* tag = "Untagged") {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetTag(tag);
    go->GetTransform()->SetPosition(position);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    return go;
  }
  engine::GameObject* Ground() { return Box("Ground", engine::Vector3(0, -0.1f, 0), engine::Vector3(10, 0.2f, 10), "Ground"); }

  // A spawner with `pools` kinds over the current lineup, built and answering requests.
  ThrowableSpawner* MakeSpawner(int pools = 11) {
    engine::GameObject* root = engine::GameObject::Create("Containers");
    engine::GameObject* target = engine::GameObject::Create("Launch Target");
    engine::GameObject* go = engine::GameObject::Create("Spawner");
    auto* spawner = go->AddComponent<ThrowableSpawner>();
    spawner->SetPoolCount(pools);
    spawner->SetContainerRoot(root->GetTransform());
    spawner->SetLaunchTarget(target->GetTransform());
    EXPECT_TRUE(m_world.StepUntil(
        [] { return !ThrowableSpawner::IsBuilding() && MessageChannel<IThrowableSpawnRequest>::SubscriberCount() > 0; },
        200));
    return spawner;
  }

  // A live, thrown object of kind at position (free, dynamic, collider on).
  static ThrowableObject* Throw(ThrowableSpawner* spawner, int kind, const engine::Vector3& position,
                                const engine::Vector3& velocity) {
    ThrowableObject* object = spawner->Take(kind, nullptr, position, false);
    object->SetKinematic(false);
    object->MarkThrown();
    object->SetLive(true);
    object->SetColliderEnabled(true);
    object->Body()->SetVelocity(velocity);
    return object;
  }

  engine::testing::TestWorld m_world;
  Heard m_heard;
  std::vector<MessageListener> m_listeners;
};

}  // namespace game::testing
