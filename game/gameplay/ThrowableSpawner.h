#pragma once
// ThrowableSpawner: owns every throwable object. One pool per kind, each with its own container
// under the container root (the container's scale sizes the kind); kind i shows the object master
// row that lineup entry i names. It answers spawn requests, picks the random kinds and, once per
// frame in its Update, turns the merge records the objects stored into objects of the next kind
// (popped in and launched at the midpoint) and merge events. The pools are built at start and
// rebuilt on SpawnerRebuildMessage; IsBuilding is true while a build runs.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Guid.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/rx/ComponentPool.h"
#include "engine/task/Task.h"
#include "game/framework/MessageListener.h"
#include "game/gameplay/KindSettingsAsset.h"
#include "game/gameplay/MergeEventMessage.h"
#include "game/gameplay/MergeRecord.h"
#include "game/gameplay/ThrowableObject.h"
#include "game/gameplay/ThrowableSpawnRequest.h"
#include "game/gameplay/ThrowableSpawnedMessage.h"

namespace game {

class ThrowableSpawner final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(ThrowableSpawner)
  // The name of a kind's container: the prefab's name and this suffix.
  static constexpr const char* ContainerSuffix = " Pool";

  // One kind's pool; its container holds every object of the kind.
  class ThrowablePool final : public engine::rx::ComponentPool<ThrowableObject> {
   public:
    ThrowablePool() = default;
    // Pools move only while the spawner's data is read, before any is set up: the serialized
    // fields move, the (empty) pool itself is new.
    ThrowablePool(ThrowablePool&& other) noexcept
        : m_prefab(other.m_prefab), m_preloadCount(other.m_preloadCount), m_kind(other.m_kind),
          m_groundMass(other.m_groundMass) {}
    void Reflect(engine::Reflector& r);

    int32_t PreloadCount() const noexcept { return m_preloadCount; }
    int32_t Kind() const noexcept { return m_kind; }
    engine::Transform* Container() const noexcept { return m_container.Get(); }
    // True between Setup and Release.
    bool IsSetUp() const noexcept { return m_spawner.Get() != nullptr && m_prefab.Get() != nullptr; }

    // Stores the kind's data and makes its container (prefab name + " Pool", local scale `scale`,
    // under the spawner's container root keeping its world placement).
    void Setup(int32_t kind, ThrowableSpawner* spawner, ThrowableObject* prefab, const engine::Vector3& scale,
               float groundMass);
    // Forgets kind and spawner and destroys the container with every object still in it.
    void Release();

   protected:
    // A copy of the prefab under the container, initialised and named by its kind.
    ThrowableObject* CreateInstance() override;

   private:
    engine::Ref<ThrowableObject> m_prefab;
    int32_t m_preloadCount = 10;
    int32_t m_kind = 0;
    engine::Ref<ThrowableSpawner> m_spawner;
    engine::Ref<engine::Transform> m_container;
    float m_groundMass = 1.0f;
  };

  ThrowableSpawner();
  void Reflect(engine::Reflector& r) override;

  // True while BuildPoolsAsync runs (the play sessions wait for it to become false).
  static bool IsBuilding() noexcept { return s_isBuilding; }
  // Clears IsBuilding (each play and test world starts without a build).
  static void ResetBuildingFlag() noexcept;

  // Loads the kind settings, builds the pools, then answers spawn and rebuild messages.
  engine::Task<> StartAsync();
  // (Re)builds every pool from the lineup; false when an entry is missing or invalid (the pools
  // from that kind on stay released). IsBuilding is false again on every way out.
  engine::Task<bool> BuildPoolsAsync();
  // Answers a request: the requested (or a random) kind placed as asked, and the next kind.
  static void OnSpawnRequest(IThrowableSpawnRequest* request, ThrowableSpawner* self);
  // The same without a request and without publishing. Logs the kind and its object row (Info).
  SpawnResult Spawn(int32_t kind, engine::Transform* holder, const engine::Vector3& position, bool attachScale);
  // Rents one object of kind, reset and placed. A kind outside the pools throws
  // ArgumentOutOfRangeException; a released pool throws InvalidOperationException.
  ThrowableObject* Take(int32_t kind, engine::Transform* holder, const engine::Vector3& position, bool attachScale);
  // Uniform in [MinRandomKind, min(pool count, MaxRandomKind)).
  int32_t PickRandomKind();
  // Gives the object back to its kind's pool.
  void Return(ThrowableObject* object);
  void AddMerge(const MergeRecord& record) { m_pendingMerges.push_back(record); }
  // The first pending record of the two ids in either order, or -1.
  int32_t IndexOfMerge(const engine::Guid& a, const engine::Guid& b) const noexcept;
  // Turns the pending records into objects and merge events, then empties the list (also when a
  // merge-event handler throws; its error is logged).
  void ProcessMerges();
  // The launch force of a merged object.
  void Launch(ThrowableObject* object, const MergeRecord& record);

  const std::vector<ThrowablePool>& Pools() const noexcept { return m_pools; }
  const std::vector<MergeRecord>& PendingMerges() const noexcept { return m_pendingMerges; }
  float ShrinkDuration() const noexcept { return m_shrinkDuration; }
  float ShrinkScale() const noexcept { return m_shrinkScale; }
  float PopInDuration() const noexcept { return m_popInDuration; }
  float PopInStartScale() const noexcept { return m_popInStartScale; }
  const engine::AnimationCurve& PopInCurve() const noexcept { return m_popInCurve; }
  float RandomRotationRange() const noexcept { return m_randomRotationRange; }
  bool FaceCamera() const noexcept { return m_faceCamera; }
  const KindSettingsAsset* KindSettings() const noexcept { return m_kindSettings.Get(); }

  // Scene set-up and tests.
  void SetContainerRoot(engine::Transform* root) noexcept { m_containerRoot = engine::Ref<engine::Transform>(root); }
  void SetLaunchTarget(engine::Transform* target) noexcept { m_launchTarget = engine::Ref<engine::Transform>(target); }
  void SetPoolCount(int count) { m_pools.resize(static_cast<size_t>(count)); }
  void SetRandomKindRange(int32_t min, int32_t max) noexcept { m_minRandomKind = min; m_maxRandomKind = max; }
  void SetLaunch(float maxDistance, float upNear, float upFar, float spread, int32_t forceMode) noexcept {
    m_launchMaxDistance = maxDistance;
    m_launchUpNear = upNear;
    m_launchUpFar = upFar;
    m_launchSpread = spread;
    m_launchForceMode = forceMode;
  }
  void SetAddVelocity(bool add, float factor) noexcept { m_addVelocity = add; m_velocityFactor = factor; }
  // The upward launch force for a midpoint at `distance` from the launch target.
  float LaunchUpForce(float distance) const noexcept;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Task<> RebuildAsync();
  ThrowablePool& PoolOf(int32_t kind);

  std::vector<MergeRecord> m_pendingMerges;
  MergeEventMessage m_mergeEvent;
  static inline bool s_isBuilding = false;
  engine::Ref<KindSettingsAsset> m_kindSettings;
  engine::Ref<engine::Transform> m_containerRoot;
  int32_t m_minRandomKind = 0;
  int32_t m_maxRandomKind = 5;
  bool m_addVelocity = true;
  float m_velocityFactor = 1.0f;
  engine::Ref<engine::Transform> m_launchTarget;
  float m_launchMaxDistance = 0.5f;
  float m_launchUpNear = 1.5f;
  float m_launchUpFar = 0.5f;
  float m_launchSpread = 1.0f;
  int32_t m_launchForceMode = 0;
  float m_shrinkDuration = 0.5f;
  float m_shrinkScale = 0.5f;
  float m_popInDuration = 0.5f;
  float m_popInStartScale = 0.5f;
  engine::AnimationCurve m_popInCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  float m_randomRotationRange = 25.0f;
  bool m_faceCamera = false;
  std::vector<ThrowablePool> m_pools;
  std::vector<int32_t> m_poolRows;  // each built pool's object row index, for the spawn log
  ThrowableSpawnedMessage m_spawnedMessage;

  MessageListener m_requestListener;
  MessageListener m_rebuildListener;
};

}  // namespace game
