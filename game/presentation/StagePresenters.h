#pragma once
// Presenters that dress the playfield by game events.
//   FacingIndicator      shows its object while the watched transform's flattened forward axis
//                        points toward the indicator's side: dot(forward, direction from the world
//                        origin to the indicator), both flattened and normalised, >= threshold.
//   MaskedZonePresenter  takes the first object a masked zone reports in each result presentation:
//                        jumps to it, faces along the line from the main camera, shows itself; when
//                        the presentation ends (or, outside one, whenever its animator leaves the
//                        idle state) it hides the reported object and hides itself. Each late
//                        update: SettleCheck, then FollowTarget.
//   ResultPhaseHider     its target is inactive while a result presentation runs.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/MessageChannel.h"

namespace game {

class MaskedZoneMessage;
class ResultPhaseMessage;

class FacingIndicator final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(FacingIndicator)
  void Reflect(engine::Reflector& r) override;

  void Setup(engine::GameObject* indicator, engine::Transform* target) {
    m_indicator = engine::Ref<engine::GameObject>(indicator);
    m_target = engine::Ref<engine::Transform>(target);
  }
  void Update() override;

 private:
  engine::Ref<engine::GameObject> m_indicator;
  engine::Ref<engine::Transform> m_target;
  float m_threshold = 0.3f;
};

class MaskedZonePresenter final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(MaskedZonePresenter)
  void Reflect(engine::Reflector& r) override;

  void Setup(engine::Transform* mover, engine::Transform* anchor) {
    m_mover = engine::Ref<engine::Transform>(mover);
    m_anchor = engine::Ref<engine::Transform>(anchor);
  }
  engine::Transform* Target() const noexcept { return m_target.Get(); }
  bool Claimed() const noexcept { return m_claimed; }

  std::string ShowTrigger = "Show";
  std::string HideTrigger = "Hide";
  std::string IdleStateName = "Idle";

  void OnMaskedZone(engine::Transform* target);
  void OnResultPhase(bool value);
  void SettleCheck();
  void FollowTarget();
  // Ties the target to the anchor (disabling its object logic); no caller in the game.
  void AttachTarget();
  // Hides the target's parent (the reported object) and lets the target go.
  void Release();

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  static void OnZoneMessage(MaskedZoneMessage* message, MaskedZonePresenter* self);
  static void OnResultMessage(ResultPhaseMessage* message, MaskedZonePresenter* self);

  engine::Ref<engine::Transform> m_mover;
  engine::Ref<engine::Transform> m_anchor;
  engine::Ref<engine::Animator> m_animator;
  engine::Ref<engine::Transform> m_target;
  bool m_resultPhase = false;
  bool m_claimed = false;
  bool m_started = false;
  MessageListener m_zoneListener;
  MessageListener m_resultListener;
};

class ResultPhaseHider final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(ResultPhaseHider)
  void Reflect(engine::Reflector& r) override;

  void SetTarget(engine::GameObject* target) { m_target = engine::Ref<engine::GameObject>(target); }
  void Start() override;
  void OnDestroy() override;

 private:
  static void OnResultMessage(ResultPhaseMessage* message, ResultPhaseHider* self);

  engine::Ref<engine::GameObject> m_target;
  MessageListener m_listener;
};

}  // namespace game
