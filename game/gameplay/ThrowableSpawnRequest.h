#pragma once
// ThrowableSpawnRequest: asks the spawner for an object (published on IThrowableSpawnRequest). Each
// requester owns one and refills it for every send; the spawner answers inside the publish by
// writing the result (the object and the next kind).

#include <cstdint>
#include <utility>

#include "engine/core/CancellationToken.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/task/Task.h"

namespace game {

class ThrowableObject;

// The object handed out (or none) and the kind chosen for the next request.
using SpawnResult = std::pair<ThrowableObject*, int32_t>;

class IThrowableSpawnRequest {
 public:
  virtual ~IThrowableSpawnRequest() = default;
  // Kind wanted; negative asks for a random kind.
  virtual int32_t Kind() const = 0;
  // The holder the object follows; none leaves it free.
  virtual engine::Transform* Parent() const = 0;
  // World position at which the object is placed.
  virtual const engine::Vector3& Position() const = 0;
  // The object also follows the holder's scale.
  virtual bool AttachScale() const = 0;
  virtual void SetResult(const SpawnResult& result) = 0;
};

class ThrowableSpawnRequest final : public IThrowableSpawnRequest {
 public:
  ThrowableSpawnRequest();
  ~ThrowableSpawnRequest() override;
  ThrowableSpawnRequest(const ThrowableSpawnRequest&) = delete;
  ThrowableSpawnRequest& operator=(const ThrowableSpawnRequest&) = delete;

  int32_t Kind() const override { return m_kind; }
  void SetKind(int32_t kind) noexcept { m_kind = kind; }
  engine::Transform* Parent() const override { return m_parent.Get(); }
  void SetParent(engine::Transform* parent) noexcept { m_parent = engine::Ref<engine::Transform>(parent); }
  const engine::Vector3& Position() const override { return m_position; }
  void SetPosition(const engine::Vector3& position) noexcept { m_position = position; }
  bool AttachScale() const override { return m_attachScale; }
  void SetAttachScale(bool attach) noexcept { m_attachScale = attach; }
  SpawnResult Result() const noexcept;
  void SetResult(const SpawnResult& result) override;

  // Fills the request (the result stays as it was), waits until the channel has a subscriber
  // (at once when it has one, else tested once per frame; owner's destruction cancels the wait),
  // publishes and returns the result the handler wrote.
  engine::Task<SpawnResult> SendAsync(int32_t kind, engine::Transform* parent, engine::Vector3 position,
                                      bool attachScale, engine::Component* owner);

 private:
  int32_t m_kind = 0;
  engine::Ref<engine::Transform> m_parent;
  engine::Vector3 m_position;
  bool m_attachScale = false;
  engine::Ref<ThrowableObject> m_resultObject;  // kept alive while the request holds it
  int32_t m_resultNextKind = 0;
};

}  // namespace game
