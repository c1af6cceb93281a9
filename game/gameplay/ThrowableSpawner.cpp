/*
 * Keeps one object pool per kind, answers spawn requests and turns finished merges into new
 * objects. Start loads the kind settings, builds the pools from the saved lineup and the preloaded
 * assets, and only then subscribes to requests and rebuilds. Both requests and merges take objects
 * through Take; Return puts an object back into the pool of its kind. Merge records gather in
 * m_pendingMerges and are worked off in Update. A static flag is true while a build runs.
 */
#include "game/gameplay/ThrowableSpawner.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/assets/Addressables.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Reflector.h"
#include "engine/core/StaticState.h"
#include "engine/physics/Rigidbody.h"
#include "engine/task/Waits.h"
#include "engine/task/WhenAll.h"
#include "game/framework/MessageChannel.h"
#include "game/gameplay/GameplaySignals.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/ObjectAssetCache.h"
#include "game/services/save/SaveManager.h"

namespace game {

using engine::Vector3;

namespace {
void EnsureResetRegistered() {
  // The function-local static makes the registration happen once, however many builds call this;
  // the comma expression only gives the variable a value.
  static const bool registered = (engine::RegisterStaticReset([] { ThrowableSpawner::ResetBuildingFlag(); }), true);
  (void)registered;
}
}  // namespace

// [SECTION] Pools

void ThrowableSpawner::ThrowablePool::Reflect(engine::Reflector& r) { r.Field("m_preloadCount", m_preloadCount); }

// Fills what CreateInstance later reads, so it must run before the pool makes objects. It
// overwrites m_container without destroying the old one; a pool that was set up before has to go
// through Release first.
void ThrowableSpawner::ThrowablePool::Setup(int32_t kind, ThrowableSpawner* spawner, ThrowableObject* prefab,
                                            const Vector3& scale, float groundMass) {
  m_kind = kind;
  m_spawner = engine::Ref<ThrowableSpawner>(spawner);
  m_prefab = engine::Ref<ThrowableObject>(prefab);
  m_groundMass = groundMass;
  engine::GameObject* container = engine::GameObject::Create(prefab->GetGameObject()->Name() + ContainerSuffix);
  // Set while the container has no parent yet, so the scale from the settings is applied before
  // the root's transform plays any part.
  container->GetTransform()->SetLocalScale(scale);
  container->GetTransform()->SetParent(spawner->m_containerRoot.Get(), true);
  m_container = engine::Ref<engine::Transform>(container->GetTransform());
}

// Destroying the container also destroys the objects under it, including those in play, because
// objects stay children of their container for life. The null check covers a pool that was never
// set up, as in the first build. The preload count is kept, being a reflected setting.
void ThrowableSpawner::ThrowablePool::Release() {
  m_kind = 0;
  m_spawner = engine::Ref<ThrowableSpawner>();
  m_prefab = engine::Ref<ThrowableObject>();
  if (m_container) engine::Object::Destroy(m_container->GetGameObject());
  m_container = engine::Ref<engine::Transform>();
}

ThrowableObject* ThrowableSpawner::ThrowablePool::CreateInstance() {
  engine::GameObject* made = engine::Instantiate(m_prefab->GetGameObject(), m_container.Get(), false);
  auto* object = made->GetComponent<ThrowableObject>();
  // Init hands over the spawner, kind and ground mass from Setup; the kind is what Return later
  // uses to find this pool again.
  object->Init(m_spawner.Get(), m_kind, m_groundMass);
  made->SetName(std::to_string(m_kind));
  made->GetTransform()->SetParent(m_container.Get(), true);
  return object;
}

// [SECTION] Start and builds

ThrowableSpawner::ThrowableSpawner() = default;

void ThrowableSpawner::ResetBuildingFlag() noexcept { s_isBuilding = false; }

void ThrowableSpawner::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_containerRoot", m_containerRoot);
  r.Field("m_minRandomKind", m_minRandomKind);
  r.Field("m_maxRandomKind", m_maxRandomKind);
  r.Field("m_addVelocity", m_addVelocity);
  r.Field("m_velocityFactor", m_velocityFactor);
  r.Field("m_launchTarget", m_launchTarget);
  r.Field("m_launchMaxDistance", m_launchMaxDistance);
  r.Field("m_launchUpNear", m_launchUpNear);
  r.Field("m_launchUpFar", m_launchUpFar);
  r.Field("m_launchSpread", m_launchSpread);
  r.Field("m_launchForceMode", m_launchForceMode);
  r.Field("m_shrinkDuration", m_shrinkDuration);
  r.Field("m_shrinkScale", m_shrinkScale);
  r.Field("m_popInDuration", m_popInDuration);
  r.Field("m_popInStartScale", m_popInStartScale);
  r.Field("m_randomRotationRange", m_randomRotationRange);
  r.Field("m_faceCamera", m_faceCamera);
  r.Field("m_pools", m_pools);
}

void ThrowableSpawner::Start() { StartAsync().Forget(); }

// The order matters: the build needs the kind settings, and requests need pools.
// ThrowableSpawnRequest::SendAsync waits until its channel has a subscriber, so requests sent
// during loading are held back until the subscription here.
engine::Task<> ThrowableSpawner::StartAsync() {
  const engine::CancellationToken token = GetCancellationTokenOnDestroy();
  auto handle = engine::Addressables::LoadAssetAsync<KindSettingsAsset>(KindSettingsAsset::AssetKey);
  m_kindSettings = co_await handle.ToTask(token);
  co_await BuildPoolsAsync();
  m_requestListener = MessageChannel<IThrowableSpawnRequest>::Subscribe<ThrowableSpawner>(this, &OnSpawnRequest);
  m_rebuildListener = MessageChannel<SpawnerRebuildMessage>::Subscribe<ThrowableSpawner>(
      this, [](SpawnerRebuildMessage*, ThrowableSpawner* self) { self->RebuildAsync().Forget(); });
}

// Uses the kind settings loaded at start again; the lineup, object table and assets are read
// afresh.
engine::Task<> ThrowableSpawner::RebuildAsync() { co_await BuildPoolsAsync(); }

// Returns false when a lineup entry is unusable: the kinds before it stay built and the rest are
// left without a pool. Missing kind settings or a cancelled wait end in an exception instead.
engine::Task<bool> ThrowableSpawner::BuildPoolsAsync() {
  EnsureResetRegistered();
  s_isBuilding = true;
  bool result = true;
  try {
    // The old containers must go before Setup replaces the references to them, or they would stay
    // in the scene with their objects.
    for (ThrowablePool& pool : m_pools) {
      pool.Clear();
      pool.Release();
    }
    const engine::CancellationToken token = GetCancellationTokenOnDestroy();
    if (!ObjectAssetCache::Instance().IsLoaded()) {
      co_await engine::WaitUntil([] { return ObjectAssetCache::Instance().IsLoaded(); },
                                 engine::PlayerLoopTiming::Update, token);
    }
    const ObjectMasterTable& table = MasterDataStore::ObjectTable();
    const ObjectAssetCache::AssetMap& assets = ObjectAssetCache::Instance().Assets();
    std::vector<engine::Task<>> preloads;
    // -1 marks a kind without a built pool. If entry 2 of 4 is unusable, the rows end as the two
    // found ones followed by -1, -1.
    m_poolRows.assign(m_pools.size(), -1);
    for (size_t i = 0; i < m_pools.size(); ++i) {
      const int kind = static_cast<int>(i);
      int rowIndex = 0;
      if (!SaveManager::Instance().TryGetLineupEntry(kind, rowIndex) || rowIndex < 0 || rowIndex >= table.Count()) {
        engine::Log::Error("ThrowableSpawner: lineup entry " + std::to_string(kind) + " (" + std::to_string(rowIndex) +
                           ") names no object row; kinds from " + std::to_string(kind) + " on are not built");
        result = false;
        // Leaves only the loop, so the preloads already collected for earlier kinds are still
        // awaited below.
        break;
      }
      const ObjectMaster& row = *table.Rows()[static_cast<size_t>(rowIndex)];
      const auto found = assets.find(row.ID().View());
      ThrowableObject* prefab = nullptr;
      if (found != assets.end() && found->second.Prefab()) {
        prefab = found->second.Prefab()->GetComponent<ThrowableObject>();
      }
      if (!prefab) {
        // A disabled row has no preloaded assets: invalid like a row out of range.
        engine::Log::Error("ThrowableSpawner: lineup entry " + std::to_string(kind) + " names object " +
                           std::string(row.ID().View()) + ", which has no preloaded throwable prefab; kinds from " +
                           std::to_string(kind) + " on are not built");
        result = false;
        break;
      }
      if (!m_kindSettings || i >= m_kindSettings->Kinds().size()) {
        throw engine::ArgumentOutOfRangeException("ThrowableSpawner: no kind settings for kind " + std::to_string(kind));
      }
      const game::KindSettings& settings = m_kindSettings->Kinds()[i];
      ThrowablePool& pool = m_pools[i];
      pool.Setup(kind, this, prefab, settings.m_containerScale, settings.m_groundMass);
      m_poolRows[i] = rowIndex;
      preloads.push_back(pool.PreloadAsync(pool.PreloadCount(), 1, token));
    }
    co_await engine::WhenAll(std::move(preloads));
  } catch (...) {
    // The flag is static and would outlive this failed build as true if it were not cleared before
    // rethrowing.
    s_isBuilding = false;
    throw;
  }
  s_isBuilding = false;
  co_return result;
}

// [SECTION] Spawning

ThrowableSpawner::ThrowablePool& ThrowableSpawner::PoolOf(int32_t kind) {
  if (kind < 0 || static_cast<size_t>(kind) >= m_pools.size()) {
    throw engine::ArgumentOutOfRangeException("ThrowableSpawner: kind " + std::to_string(kind) + " is outside the " +
                                              std::to_string(m_pools.size()) + " pools");
  }
  ThrowablePool& pool = m_pools[static_cast<size_t>(kind)];
  // A kind within range can still lack a pool, since a build stops at the first unusable lineup
  // entry.
  if (!pool.IsSetUp()) {
    throw engine::InvalidOperationException("ThrowableSpawner: the pool of kind " + std::to_string(kind) +
                                            " is not built (the last build stopped before it)");
  }
  return pool;
}

void ThrowableSpawner::OnSpawnRequest(IThrowableSpawnRequest* request, ThrowableSpawner* self) {
  const SpawnResult result = self->Spawn(request->Kind(), request->Parent(), request->Position(), request->AttachScale());
  // The result is written before the message goes out, so listeners run when the requester's
  // answer is already in place. If Spawn throws, neither happens.
  request->SetResult(result);
  self->m_spawnedMessage.Publish(result);
}

SpawnResult ThrowableSpawner::Spawn(int32_t kind, engine::Transform* holder, const Vector3& position, bool attachScale) {
  if (kind < 0) kind = PickRandomKind();
  // Take comes before the log because its range check also covers the m_poolRows index used there.
  ThrowableObject* object = Take(kind, holder, position, attachScale);
  // Which object stands for the kind in this play (the lineup chosen in the item viewer).
  engine::Log::Info("ThrowableSpawner: kind " + std::to_string(kind) + " row " +
                    std::to_string(m_poolRows[static_cast<size_t>(kind)]));
  // Only a proposal: Spawn does not look at it later, so a requester that wants this kind must
  // send it in its next request.
  const int32_t next = PickRandomKind();
  return {object, next};
}

ThrowableObject* ThrowableSpawner::Take(int32_t kind, engine::Transform* holder, const Vector3& position,
                                        bool attachScale) {
  // The reset comes before placing and attaching, because it restores the base scale that AttachTo
  // may then change. The object is handed out in use but not live, with its collider off; the rest
  // is up to the caller.
  ThrowableObject* object = PoolOf(kind).Rent();
  object->ResetForReuse();
  object->GetTransform()->SetPosition(position);
  object->AttachTo(holder, attachScale);
  return object;
}

int32_t ThrowableSpawner::PickRandomKind() {
  // The upper bound never exceeds the pool count: with 5 pools and m_maxRandomKind 8 it is 5.
  const int32_t upper = std::min(static_cast<int32_t>(m_pools.size()), m_maxRandomKind);
  return engine::Random::Range(m_minRandomKind, upper);
}

void ThrowableSpawner::Return(ThrowableObject* object) {
  const int32_t kind = object->Kind();
  if (kind < 0 || static_cast<size_t>(kind) >= m_pools.size()) {
    throw engine::ArgumentOutOfRangeException("ThrowableSpawner::Return: kind " + std::to_string(kind) +
                                              " is outside the pools");
  }
  m_pools[static_cast<size_t>(kind)].Return(object);
}

// [SECTION] Merges

int32_t ThrowableSpawner::IndexOfMerge(const engine::Guid& a, const engine::Guid& b) const noexcept {
  for (size_t i = 0; i < m_pendingMerges.size(); ++i) {
    const MergeRecord& r = m_pendingMerges[i];
    // A pair matches in either order, so a record stored as (A, B) is also found when the other
    // partner asks for (B, A).
    if ((r.m_firstId == a && r.m_secondId == b) || (r.m_firstId == b && r.m_secondId == a)) return static_cast<int32_t>(i);
  }
  return -1;
}

void ThrowableSpawner::Update() { ProcessMerges(); }

// Handles every pending record in one pass. If the second of three throws, i is 1, the first two
// are erased and the third waits for the next frame.
void ThrowableSpawner::ProcessMerges() {
  if (m_pendingMerges.empty()) return;
  size_t i = 0;
  try {
    // The count is read at every record: a record stored during the pass is processed in it.
    for (; i < m_pendingMerges.size(); ++i) {
      // A copy, because a record stored during the pass can reallocate the vector and leave a
      // reference dangling.
      const MergeRecord record = m_pendingMerges[i];
      int32_t instanceId = 0;
      // A kind past the last pool makes no object: with 5 pools, kind 5 skips this block, and the
      // merge event still goes out with instance id 0.
      if (record.m_kind < static_cast<int32_t>(m_pools.size())) {
        ThrowableObject* object = Take(record.m_kind, nullptr, record.m_midpoint, false);
        // Not awaited, so the remaining records do not wait for the animation.
        object->PopInAsync().Forget();
        Launch(object, record);
        object->SetColliderEnabled(true);
        instanceId = object->GetGameObject()->GetInstanceID();
      }
      m_mergeEvent.Publish(record.m_kind, record.m_midpoint, instanceId);
    }
  } catch (...) {
    // The handled records (the failing one too) go; the next frame must not replay them as new objects.
    m_pendingMerges.erase(m_pendingMerges.begin(), m_pendingMerges.begin() + static_cast<std::ptrdiff_t>(i + 1));
    throw;
  }
  m_pendingMerges.clear();
}

float ThrowableSpawner::LaunchUpForce(float distance) const noexcept {
  // Blends from the near to the far force and stays at the far one beyond the maximum distance.
  // With near 2, far 6 and maximum 10, a distance of 5 gives 4 and 30 gives 6. A maximum of zero
  // gives the near force and avoids the division.
  const float t = m_launchMaxDistance == 0.0f ? 0.0f : engine::Mathf::Clamp01(distance / m_launchMaxDistance);
  return m_launchUpNear + (m_launchUpFar - m_launchUpNear) * t;
}

void ThrowableSpawner::Launch(ThrowableObject* object, const MergeRecord& record) {
  const float s = m_launchSpread;
  const float tx = engine::Mathf::Clamp01(static_cast<float>(engine::Random::Range(0, 100)) / 100.0f);
  // Maps the draw from 0..1 to -s..s: with s = 2, a draw of 75 gives -2 + 4 * 0.75 = 1.
  float x = -s + 2.0f * s * tx;
  const float tz = engine::Mathf::Clamp01(static_cast<float>(engine::Random::Range(0, 100)) / 100.0f);
  float z = -s + 2.0f * s * tz;
  if (!m_launchTarget) throw engine::NullReferenceException("ThrowableSpawner: the launch target is not set");
  const float d = Vector3::Distance(m_launchTarget->Position(), record.m_midpoint);
  const float y = LaunchUpForce(d);
  // Only the horizontal part of the merge velocity is added; the upward force depends on the
  // distance to the target alone.
  if (m_addVelocity) {
    x += record.m_velocity.x * m_velocityFactor;
    z += record.m_velocity.z * m_velocityFactor;
  }
  object->Body()->AddForce(Vector3(x, y, z), static_cast<engine::ForceMode>(m_launchForceMode));
}

// The subscriptions end first, so no request or rebuild arrives while the pools are being emptied.
void ThrowableSpawner::OnDestroy() {
  m_requestListener.Dispose();
  m_rebuildListener.Dispose();
  // The pools and their objects point back at the spawner: let go of both sides.
  for (ThrowablePool& pool : m_pools) {
    pool.Clear();
    pool.Release();
  }
  m_kindSettings = engine::Ref<KindSettingsAsset>();
}

}  // namespace game
