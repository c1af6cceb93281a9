/*
 * Picks one virtual camera out of those enabled and moves a brain's object to its pose. OnEnable
 * and OnDisable maintain a static list of raw pointers, Live scans it, and CameraBrain::LateUpdate
 * updates the chosen camera's pose before copying it. Each enable takes a new number from a
 * counter, which settles ties between equal priorities.
 */
#include "engine/render/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflector.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
struct Registry {
  std::vector<VirtualCamera*> enabled;
  uint64_t nextOrder = 1;
};
Registry& Cameras() {
  static Registry registry;
  static const bool registered = [] {
    // Registered once, on first use; a reset empties the list and restarts the numbering at 1.
    RegisterStaticReset([] { Cameras() = Registry{}; });
    return true;
  }();
  (void)registered;
  return registry;
}
}  // namespace

void VirtualCamera::Reflect(Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_Priority", m_priority);
  r.Field("m_Follow", m_follow);
  r.Field("m_LookAt", m_lookAt);
  r.Field("m_FollowOffset", m_followOffset);
  r.Field("m_Damping", m_damping);
}

void VirtualCamera::OnEnable() {
  Registry& reg = Cameras();
  m_enableOrder = reg.nextOrder++;
  reg.enabled.push_back(this);
}

void VirtualCamera::OnDisable() { std::erase(Cameras().enabled, this); }

VirtualCamera* VirtualCamera::Live() {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* cam : Cameras().enabled) {
    // Priorities 10, 20, 20 enabled in that order give the third camera: it ties with the second
    // but has the larger order number.
    if (!best || cam->m_priority > best->m_priority ||
        (cam->m_priority == best->m_priority && cam->m_enableOrder > best->m_enableOrder))
      best = cam;
  }
  return best;
}

void VirtualCamera::UpdatePose(float dt) {
  Transform& self = *GetTransform();
  // Exponential approach: the same damping at every frame rate.
  const float t = m_damping > 0 ? 1.0f - std::exp(-std::max(dt, 0.0f) / m_damping) : 1.0f;
  // t is the share of the remaining distance covered now. With damping 0.5, one step of 0.5 s
  // gives 1 - e^-1, about 0.63, and two steps of 0.25 s cover the same share.
  if (Transform* follow = m_follow.Get()) {
    self.SetPosition(Vector3::Lerp(self.Position(), follow->Position() + m_followOffset, t));
  }
  if (Transform* lookAt = m_lookAt.Get()) {
    // Measured after the move above, so the camera turns from its new position.
    const Vector3 dir = lookAt->Position() - self.Position();
    // Within about 1e-5 units of the target there is no usable direction, so the rotation stays.
    if (dir.SqrMagnitude() > 1e-10f) {
      self.SetRotation(Quaternion::Slerp(self.Rotation(), Quaternion::LookRotation(dir), t));
    }
  }
}

void CameraBrain::LateUpdate() {
  VirtualCamera* live = VirtualCamera::Live();
  // Stored before the null check, so ActiveCamera becomes null when no camera is enabled; the
  // brain's transform then stays put.
  m_active = Ref<VirtualCamera>(live);
  if (!live) return;
  live->UpdatePose(Time::DeltaTime());
  Transform* from = live->GetTransform();
  GetTransform()->SetPositionAndRotation(from->Position(), from->Rotation());
}

}  // namespace engine
