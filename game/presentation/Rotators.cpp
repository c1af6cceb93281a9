/*
 * Turns objects in two ways: by a repeating named call that lasts as long as the component is
 * enabled, and by channel messages with an automatic turn when they stop. The message handler and
 * Update share the idle timer, which the first clears and the second advances.
 */
#include "game/presentation/Rotators.h"

#include <cmath>

#include "engine/core/NamedMethods.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/framework/MessageChannel.h"
#include "game/presentation/ActiveStateValue.h"

namespace game {

void LocalRotator::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_stepX", m_stepX);
  r.Field("m_stepY", m_stepY);
  r.Field("m_stepZ", m_stepZ);
}

void LocalRotator::Step() {
  engine::Transform* t = GetTransform();
  engine::Quaternion q = t->LocalRotation();
  q.x += m_stepX;
  q.y += m_stepY;
  q.z += m_stepZ;
  t->SetLocalRotation(q);
}

// The string must match the name under which Step is registered with NamedMethods.
void LocalRotator::OnEnable() { InvokeRepeating("Step", 0, RepeatSeconds); }
void LocalRotator::OnDisable() { CancelInvoke(); }

void TurntableRotator::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_autoTurnStep", m_autoTurnStep);
  r.Field("m_inputScale", m_inputScale);
  r.Field("m_idleDelay", m_idleDelay);
}

void TurntableRotator::Start() {
  m_listener = MessageChannel<ActiveStateValue>::Subscribe<TurntableRotator>(this, &OnValue);
  m_started = true;
}

void TurntableRotator::OnValue(ActiveStateValue* message, TurntableRotator* self) {
  if (!message) return;
  const float v = message->Value();
  // Near-zero values leave before the timer is reset, so a resting input cannot hold off the
  // automatic turn.
  if (std::fabs(v) < 0.01f) return;
  self->GetTransform()->Rotate(engine::Vector3::Up(), -v * self->m_inputScale, engine::Space::Self);
  self->m_idleTimer = 0;
}

void TurntableRotator::Update() {
  if (!m_started) return;
  m_idleTimer += engine::Time::DeltaTime();
  if (m_idleTimer > m_idleDelay) GetTransform()->Rotate(engine::Vector3::Up(), m_autoTurnStep, engine::Space::Self);
}

void TurntableRotator::OnDestroy() { m_listener.Dispose(); }

}  // namespace game
