#pragma once
// AimState: state 3 of the throw loop. While it runs, a per-frame step turns the yaw pivot with the
// yaw axis, moves the pitch (0..1) with the pitch axis, tilts the launch pivot between the minimum
// and maximum pitch angles and redraws the arc, keeping the aim cue playing while the aim moves; a
// second step waits for the throw button (pressed this frame, not paused) and moves to the throw.
//
// Drags lock one axis: a drag event whose movement reaches the threshold on one axis locks that axis
// (yaw when |dx| >= x and |dx| > |dy|, else pitch when |dy| >= y); the lock is released 0.1 s after
// the last such event. Input modes 1 and 2 route the locked axis through the actions' override
// parameter (OverrideParameterName); mode 0 sets both overrides to 0.
#include <cstdint>
#include <optional>

#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/framework/SequenceHandle.h"
#include "game/gameplay/ThrowLoopStates.h"

namespace game {

// One pointer drag event: the movement since the previous one.
struct PointerDragEvent {
  engine::Vector2 delta;
  friend bool operator==(const PointerDragEvent&, const PointerDragEvent&) = default;
};

class AimState final : public ThrowLoopState, public IThrowLoopResettable {
 public:
  // The processor parameter the overrides set on the yaw and pitch actions.
  static constexpr std::string_view OverrideParameterName = "scale:factor";

  AimState();
  void Reflect(engine::Reflector& r);

  void OnInitialize() override;
  engine::Task<> RunAsync(engine::CancellationToken token) override;
  void ResetForLoop() override { ResetAim(); }
  void ResetAim();
  void ApplyPitch();
  void StartAimCue();
  void StopAimCue();
  // ChangeState to the throw when not paused and this state is current; nothing otherwise.
  void RequestThrow();
  void Setup(TrajectoryPreview* preview, engine::Transform* pitchPivot);
  void CancelThrowWait() { m_throwButtonSequence.KillAndClear(); }
  // Pushes "no drag" (always notifying): unlocks and returns to input mode 0.
  void ResetDrag();
  // A drag event from the pointer (the scene's drag source calls it).
  void PushDrag(const engine::Vector2& delta) { m_dragEvents.SetValueAndForceNotify(PointerDragEvent{delta}); }

  int32_t InputMode() const noexcept { return m_inputMode; }
  void SetInputMode(int32_t mode) noexcept { m_inputMode = mode; }
  int32_t LockedAxis() const noexcept { return m_lockedAxis; }
  float Pitch() const noexcept { return m_pitch; }
  int32_t AimCueSlot() const noexcept { return m_aimCueSlot; }

  // One evaluation of the per-frame step (true ends it: the flow no longer runs).
  bool AimStep();

  engine::Ref<engine::Transform> m_yawPivot;
  float m_yawSpeed = 0.3f;
  float m_pitchSpeed = 1.0f;
  float m_minPitchAngle = 0.0f;
  float m_maxPitchAngle = -65.0f;
  float m_pitch = 0.0f;
  int32_t m_aimCueSlot = -1;
  float m_initialPitch = 0.0f;
  float m_previousPitch = 0.0f;
  engine::Ref<TrajectoryPreview> m_preview;
  engine::Ref<engine::Transform> m_pitchPivot;
  engine::Quaternion m_initialYawRotation = engine::Quaternion::Identity();
  float m_yawOverrideScale = 4.0f;
  float m_pitchOverrideScale = 4.0f;
  bool m_invertYawInMode1 = false;
  bool m_invertYawInMode2 = true;
  engine::Vector2 m_dragThreshold{4.0f, 2.0f};
  int32_t m_inputMode = 0;
  engine::rx::ReactiveProperty<std::optional<PointerDragEvent>> m_dragEvents;
  int32_t m_lockedAxis = 0;
  float m_lockReleaseDelay = 0.1f;
  engine::rx::DisposablePtr m_lockReleaseTimer;
  SequenceHandle m_throwButtonSequence;

 private:
  void OnDrag(const std::optional<PointerDragEvent>& event);
  static bool ThrowPressed(AimState* self);
  static void GoToThrow(AimState* self);
  static bool AimStepOf(AimState* self) { return self->AimStep(); }

  engine::rx::DisposablePtr m_dragSubscription;
};

}  // namespace game
