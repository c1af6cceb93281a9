#pragma once
// DropTestController: a self-contained test bed for the merge idea, apart from the throw loop and
// the pools. It holds a random object at the hold point, slides it with the "Horizontal" (x) and
// "Vertical" (z) axes, drops it while Space is held, makes the next one 0.75 s later at the drop
// position, and merges two dropped objects of one kind that touch into one of the next kind at their
// midpoint (objects of the top kind just disappear). Objects are named by their kind.

#include <cstdint>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"

namespace engine {
class Collision;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

// A merge waiting for the next frame: the two objects' instance ids (smaller first), the kind to
// make and where.
struct DropMergeRequest {
  int32_t LowId = 0;
  int32_t HighId = 0;
  int32_t Kind = 0;
  engine::Vector3 Position;
};

class DropTestController final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(DropTestController)
  static constexpr const char* HorizontalAxis = "Horizontal";
  static constexpr const char* VerticalAxis = "Vertical";
  static constexpr float SpawnDelaySeconds = 0.75f;

  DropTestController();
  ~DropTestController() override;
  void Reflect(engine::Reflector& r) override;

  // A copy of prefabs[kind] made under this object, named by its kind, moved under parent keeping
  // its world pose, placed at position, with its merge handler; its Rigidbody.
  engine::Rigidbody* Spawn(int32_t kind, engine::Transform* parent, const engine::Vector3& position);
  // A random kind held at the spawn position, gravity off (called by name after a drop).
  void SpawnNext();

  engine::Rigidbody* Held() const noexcept { return m_held.Get(); }
  void SetHeld(engine::Rigidbody* body) noexcept;
  const engine::Vector3& SpawnPosition() const noexcept { return m_spawnPosition; }
  void SetSpawnPosition(const engine::Vector3& position) noexcept { m_spawnPosition = position; }
  const std::vector<DropMergeRequest>& MergeQueue() const noexcept { return m_mergeQueue; }

  // Scene set-up and tests.
  void SetPrefabs(std::vector<engine::Ref<engine::GameObject>> prefabs) { m_prefabs = std::move(prefabs); }
  void SetHoldPoint(engine::Transform* holdPoint) noexcept;
  void SetContainer(engine::Transform* container) noexcept;
  void SetKindLimit(int32_t limit) noexcept { m_kindLimit = limit; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void OnObjectCollision(engine::GameObject* own, int32_t kind, const engine::Collision& collision);
  int32_t DrawKind() const;

  std::vector<engine::Ref<engine::GameObject>> m_prefabs;
  engine::Ref<engine::Transform> m_holdPoint;
  engine::Ref<engine::Transform> m_container;
  engine::Ref<engine::Rigidbody> m_held;
  engine::Vector3 m_spawnPosition;
  float m_moveSpeed = 10.0f;
  int32_t m_kindLimit = 5;
  std::vector<DropMergeRequest> m_mergeQueue;
};

}  // namespace game
