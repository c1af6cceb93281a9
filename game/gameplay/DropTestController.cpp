/*
 * Runs a small hold, drop and merge loop. Start places the first held object through SpawnNext,
 * and Update moves it until Space releases it into the container and schedules the next SpawnNext.
 * Each spawned object carries a collision handler that only queues a merge and destroys the pair;
 * the next Update turns the queue into new objects. The container as parent marks an object as
 * dropped, and its name carries its kind.
 */
#include "game/gameplay/DropTestController.h"

#include <algorithm>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ObjectStreams.h"

namespace game {

using engine::Vector3;

DropTestController::DropTestController() = default;
DropTestController::~DropTestController() = default;

void DropTestController::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_prefabs", m_prefabs);
  r.Field("m_holdPoint", m_holdPoint);
  r.Field("m_container", m_container);
  r.Field("m_moveSpeed", m_moveSpeed);
  r.Field("m_kindLimit", m_kindLimit);
}

void DropTestController::SetHeld(engine::Rigidbody* body) noexcept { m_held = engine::Ref<engine::Rigidbody>(body); }
void DropTestController::SetHoldPoint(engine::Transform* holdPoint) noexcept {
  m_holdPoint = engine::Ref<engine::Transform>(holdPoint);
}
void DropTestController::SetContainer(engine::Transform* container) noexcept {
  m_container = engine::Ref<engine::Transform>(container);
}

// The bound is the smaller of the prefab count and m_kindLimit, so with 3 prefabs and a limit of 5
// it is 3, and with 8 prefabs it is 5.
int32_t DropTestController::DrawKind() const {
  return engine::Random::Range(0, std::min(static_cast<int32_t>(m_prefabs.size()), m_kindLimit));
}

engine::Rigidbody* DropTestController::Spawn(int32_t kind, engine::Transform* parent, const Vector3& position) {
  // at() throws for a kind outside the prefab list.
  engine::GameObject* made = engine::Instantiate(m_prefabs.at(static_cast<size_t>(kind)).Get(), GetTransform(), false);
  made->SetName(std::to_string(kind));
  made->GetTransform()->SetParent(parent, true);
  // The position is set after the reparenting, so it replaces the world pose that SetParent kept.
  made->GetTransform()->SetPosition(position);
  engine::Ref<engine::GameObject> own(made);
  engine::rx::AddTo(engine::rx::OnCollisionEnterAsObservable(made).Subscribe(
                        [this, own, kind](const engine::Collision* const& c) { OnObjectCollision(own.Get(), kind, *c); }),
                    made);
  return made->GetComponent<engine::Rigidbody>();
}

void DropTestController::Start() {
  m_spawnPosition = m_holdPoint->Position();
  SpawnNext();
}

void DropTestController::SpawnNext() {
  const int32_t kind = DrawKind();
  m_held = engine::Ref<engine::Rigidbody>(Spawn(kind, m_holdPoint.Get(), m_spawnPosition));
  m_held->SetUseGravity(false);
}

void DropTestController::Update() {
  if (m_held) {
    const float a = engine::Input::GetAxis(HorizontalAxis);
    const float b = engine::Input::GetAxis(VerticalAxis);
    const float step = m_moveSpeed * engine::Time::DeltaTime();
    engine::Transform* t = m_held->GetTransform();
    t->SetLocalPosition(t->LocalPosition() + Vector3(a * step, 0.0f, b * step));
    m_held->SetVelocity(Vector3::Zero());
    // Releasing the object empties m_held, so keeping Space down drops nothing more until
    // SpawnNext has run.
    if (engine::Input::GetKey(engine::Key::Space)) {
      m_spawnPosition = t->Position();
      engine::Ref<engine::Rigidbody> dropped = std::move(m_held);
      m_held = engine::Ref<engine::Rigidbody>();
      dropped->GetTransform()->SetParent(m_container.Get(), true);
      dropped->SetUseGravity(true);
      Invoke("SpawnNext", SpawnDelaySeconds);
    }
  }
  if (!m_mergeQueue.empty()) {
    for (const DropMergeRequest& request : m_mergeQueue) Spawn(request.Kind, m_container.Get(), request.Position);
    m_mergeQueue.clear();
  }
}

void DropTestController::OnObjectCollision(engine::GameObject* own, int32_t kind, const engine::Collision& collision) {
  engine::GameObject* other = collision.GetGameObject();
  // Spawn names objects by their kind, so equal names mean equal kinds.
  if (!own || !other || own->Name() != other->Name()) return;
  engine::Transform* container = m_container.Get();
  // The held object sits under the hold point and therefore fails this test; it cannot merge
  // before it is dropped.
  if (own->GetTransform()->Parent() != container || other->GetTransform()->Parent() != container) return;
  const int32_t a = own->GetInstanceID();
  const int32_t b = other->GetInstanceID();
  // Both objects have a handler, so one touch can be reported from either side. Sorting the ids
  // gives both reports the same key: 12 and 7 become (7, 12) either way.
  const int32_t low = std::min(a, b);
  const int32_t high = std::max(a, b);
  const bool queued = std::any_of(m_mergeQueue.begin(), m_mergeQueue.end(),
                                  [&](const DropMergeRequest& r) { return r.LowId == low && r.HighId == high; });
  // With 5 prefabs, two objects of kind 4 queue nothing because 4 + 1 is not below 5, yet both are
  // still destroyed below.
  if (!queued && kind + 1 < static_cast<int32_t>(m_prefabs.size())) {
    const Vector3 p = own->GetTransform()->Position();
    const Vector3 q = other->GetTransform()->Position();
    m_mergeQueue.push_back(DropMergeRequest{low, high, kind + 1, (p + q) * 0.5f});
  }
  engine::Object::Destroy(own);
  engine::Object::Destroy(other);
}

}  // namespace game
