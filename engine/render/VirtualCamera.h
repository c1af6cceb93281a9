#pragma once
// The camera rig: VirtualCamera is a camera pose a scene can switch to; CameraBrain (beside a Camera)
// puts its camera at the live virtual camera every LateUpdate. The live one is the enabled virtual
// camera of highest Priority; on a tie, the one enabled last.
//
// A virtual camera's pose: with a Follow target its position moves towards the target's position
// plus FollowOffset (in world axes), else it keeps its own transform's position; with a LookAt target
// it turns to face it, else it keeps its own rotation. Damping (seconds) smooths the move: 0 is a cut.
// Only the live camera moves; a newly live camera starts from where its transform is.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"

namespace engine {

class VirtualCamera final : public MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(VirtualCamera)
  void Reflect(Reflector& r) override;

  int Priority() const noexcept { return m_priority; }
  void SetPriority(int priority) noexcept { m_priority = priority; }
  Transform* Follow() const noexcept { return m_follow.Get(); }
  void SetFollow(Transform* target) noexcept { m_follow = Ref<Transform>(target); }
  Transform* LookAt() const noexcept { return m_lookAt.Get(); }
  void SetLookAt(Transform* target) noexcept { m_lookAt = Ref<Transform>(target); }
  const Vector3& FollowOffset() const noexcept { return m_followOffset; }
  void SetFollowOffset(const Vector3& offset) noexcept { m_followOffset = offset; }
  float Damping() const noexcept { return m_damping; }
  void SetDamping(float seconds) noexcept { m_damping = seconds; }

  // Moves this camera's transform towards its targets over dt seconds.
  void UpdatePose(float dt);

  // The live virtual camera, or null when none is enabled.
  static VirtualCamera* Live();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int m_priority = 10;
  Ref<Transform> m_follow;
  Ref<Transform> m_lookAt;
  Vector3 m_followOffset;
  float m_damping = 0.0f;
  uint64_t m_enableOrder = 0;
};

class CameraBrain final : public MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(CameraBrain)
  // The virtual camera the camera was placed at in the last LateUpdate, or null.
  VirtualCamera* ActiveCamera() const noexcept { return m_active.Get(); }

 protected:
  void LateUpdate() override;

 private:
  Ref<VirtualCamera> m_active;
};

}  // namespace engine
