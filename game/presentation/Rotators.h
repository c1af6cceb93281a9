#pragma once
// Rotators.
//   LocalRotator     every 0.0167 s while enabled (first at once), adds its three steps to the x, y
//                    and z components of the local rotation quaternion (w kept).
//   TurntableRotator turns about its own up axis by -value x input scale degrees for each
//                    ActiveStateValue of magnitude 0.01 or more (which also restarts the idle
//                    timer); once idle longer than the idle delay, turns by the auto-turn step every
//                    frame (degrees per frame, not scaled by frame time).

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/MessageChannel.h"

namespace game {

class ActiveStateValue;

class LocalRotator final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(LocalRotator)
  void Reflect(engine::Reflector& r) override;
  static constexpr float RepeatSeconds = 0.0167f;

  void SetStep(float x, float y, float z) noexcept { m_stepX = x; m_stepY = y; m_stepZ = z; }
  // One step (the repeating call).
  void Step();

  void OnEnable() override;
  void OnDisable() override;

 private:
  float m_stepX = 0, m_stepY = 0, m_stepZ = 0;
};

class TurntableRotator final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(TurntableRotator)
  void Reflect(engine::Reflector& r) override;

  float IdleTimer() const noexcept { return m_idleTimer; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static void OnValue(ActiveStateValue* message, TurntableRotator* self);

  float m_autoTurnStep = 0.025f;
  float m_inputScale = 0.5f;
  float m_idleDelay = 1.0f;
  float m_idleTimer = 0;
  bool m_started = false;
  MessageListener m_listener;
};

}  // namespace game
