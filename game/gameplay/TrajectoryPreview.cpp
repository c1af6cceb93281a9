/*
 * Computes a throw's arc twice from the same launch speed, once into the line when Refresh is
 * called and once per frame to place the landing marker. Setup supplies the pivot and force, and
 * the line must be shown through SetVisible before Refresh has an effect. Refresh also stores its
 * angle, which is how the per-frame pass follows the last drawn pitch. LineReady gates both paths,
 * so a hidden line stops the marker too.
 */
#include "game/gameplay/TrajectoryPreview.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "game/gameplay/ThrowableObject.h"

namespace game {

using engine::Vector3;

// The launch pivot, force and last angle are not reflected: the first two come from Setup, the
// last from Refresh.
void TrajectoryPreview::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_massSource", m_massSource);
  r.Field("m_line", m_line);
  r.Field("m_yawSource", m_yawSource);
  r.Field("m_marker", m_marker);
  r.Field("m_pointCount", m_pointCount);
  r.Field("m_markerEnabled", m_markerEnabled);
}

void TrajectoryPreview::Awake() {
  if (m_line) m_line->GetGameObject()->SetActive(false);
  if (m_marker) m_marker->GetGameObject()->SetActive(false);
}

void TrajectoryPreview::Start() {
  // LineReady demands that the line's count equals m_pointCount, so changing m_pointCount later
  // blocks both passes until the line is resized as well.
  if (m_line) m_line->SetPositionCount(m_pointCount);
  Refresh(0.0f);
}

void TrajectoryPreview::Update() { UpdateLandingMarker(); }

void TrajectoryPreview::Setup(engine::Transform* launchPivot, float force) {
  m_launchPivot = engine::Ref<engine::Transform>(launchPivot);
  m_launchForce = force;
}

void TrajectoryPreview::SetVisible(bool visible) {
  if (m_markerEnabled && m_marker) m_marker->GetGameObject()->SetActive(visible);
  if (m_line) m_line->GetGameObject()->SetActive(visible);
}

bool TrajectoryPreview::LineReady() const {
  return m_line && m_line->GetGameObject()->ActiveSelf() && m_launchPivot && m_pointCount >= 1 &&
         m_line->PositionCount() == m_pointCount;
}

float TrajectoryPreview::LaunchSpeedFactor() const {
  // Both callers test LineReady first, so a missing body throws only while the line is shown and
  // set up.
  if (!m_massSource || !m_massSource->Body())
    throw engine::NullReferenceException("TrajectoryPreview: the mass source has no rigid body");
  // Force over mass is the speed gained from an impulse: force 3 on mass 2 gives 1.5.
  return m_launchForce / m_massSource->Body()->Mass();
}

Vector3 TrajectoryPreview::ArcPoint(const Vector3& s, const Vector3& v, int i) {
  const float t = static_cast<float>(i) * engine::Time::FixedDeltaTime();
  const float g = engine::Physics::Gravity().y;
  // Only gravity's y component bends the arc. With a 0.02 s step and g = -9.81, point 10 has t =
  // 0.2 and lies about 0.196 below the straight path.
  return Vector3(s.x + v.x * t, s.y + v.y * t + g * t * t / 2.0f, s.z + v.z * t);
}

void TrajectoryPreview::Refresh(float angle) {
  // An angle passed while the line is not ready is dropped, not kept for later.
  if (!LineReady()) return;
  m_lastAngle = angle;
  const Vector3 d = engine::Quaternion::Euler(0.0f, 0.0f, angle) * Vector3(-1.0f, 0.0f, 0.0f);
  const Vector3 v = d * LaunchSpeedFactor();
  const Vector3 s = m_launchPivot->LocalPosition();
  for (int i = 0; i < m_pointCount; ++i) m_line->SetPosition(i, ArcPoint(s, v, i));
}

void TrajectoryPreview::UpdateLandingMarker() {
  if (!m_markerEnabled || !LineReady()) return;
  if (!m_yawSource) throw engine::NullReferenceException("TrajectoryPreview: no yaw source");
  const float yaw = m_yawSource->EulerAngles().y;
  const Vector3 d = engine::Quaternion::Euler(0.0f, yaw, m_lastAngle) * Vector3(-1.0f, 0.0f, 0.0f);
  const Vector3 v = d * LaunchSpeedFactor();
  const Vector3 s = m_launchPivot->Position();
  Vector3 previous = s;
  for (int i = 0; i < m_pointCount; ++i) {
    const Vector3 point = ArcPoint(s, v, i);
    // Points up to a fifth of the count only advance `previous`. With 16 points the limit is 3.2,
    // so the first cast runs from point 3 to point 4.
    if (static_cast<float>(i) > 0.2f * static_cast<float>(m_pointCount)) {
      const Vector3 segment = point - previous;
      if (engine::Physics::Raycast(previous, segment.Normalized(), m_hitBuffer[0], segment.Magnitude())) {
        if (m_marker) {
          m_marker->SetPosition(m_hitBuffer[0].point);
          m_marker->SetRotation(engine::Quaternion::FromToRotation(Vector3::Up(), m_hitBuffer[0].normal));
        }
        // Stops at the earliest hit along the arc; going on would let a later segment move the
        // marker behind the first obstacle.
        return;
      }
    }
    previous = point;
  }
}

}  // namespace game
