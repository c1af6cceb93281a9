/*
 * Compares the right mouse button with m_dragging each frame, so that a press sets the input mode
 * once and a release resets the drag once, and passes mouse movement to the controller's aim state
 * in between.
 */
#include "game/gameplay/AimDragSource.h"

#include "engine/core/Reflector.h"
#include "engine/input/InputControl.h"
#include "engine/input/Mouse.h"
#include "game/gameplay/ThrowPhaseController.h"

namespace game {

void AimDragSource::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_controller", m_controller);
}

void AimDragSource::Update() {
  ThrowPhaseController* controller = m_controller.Get();
  engine::Mouse* mouse = engine::Mouse::Current();
  if (!controller || !mouse) return;
  AimState& aim = controller->Aim();
  engine::InputControl& button = mouse->RightButton();
  if (!m_dragging && button.IsPressed()) {
    m_dragging = true;
    aim.SetInputMode(1);
  } else if (m_dragging && !button.IsPressed()) {
    m_dragging = false;
    aim.ResetDrag();
    return;
  }
  if (!m_dragging) return;
  const engine::Vector2 delta = mouse->Delta().ReadVector2();
  // A still mouse sends nothing, which lets the aim state's axis lock run out while the button is
  // held.
  if (delta.x != 0.0f || delta.y != 0.0f) aim.PushDrag(delta);
}

}  // namespace game
