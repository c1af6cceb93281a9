#pragma once
// InputSystemUIInputModule: the event system's input module over the engine's input actions. Its
// actions ("UI" map of its own asset): Navigate (arrow keys and WASD, gamepad d-pad and left stick),
// Submit (Enter, Space, gamepad south button), Cancel (Escape, gamepad east button), Point (mouse
// position), Click (left mouse button), ScrollWheel (mouse wheel, in notches).
//  - Navigation: a move past half deflection sends a move event to the selection in its main
//    direction, again after the repeat delay and then at the repeat rate while held (unscaled time);
//    a tap released before the frame ends still moves once.
//  - Submit and cancel go to the selection when pressed this frame.
//  - The pointer: enter and exit as it crosses objects; down on press (a press elsewhere than the
//    selection's object clears the selection first); up, then click when released over the object
//    that took the press; a drag past the event system's threshold begins a drag on the nearest drag
//    handler, which gets drag events while the button is held and an end-drag on release; the wheel
//    scrolls the nearest scroll handler under the pointer.

#include "engine/core/MonoBehaviour.h"
#include "engine/input/InputActionAsset.h"
#include "engine/ui/EventData.h"

namespace engine::ui {

class EventSystem;

class InputSystemUIInputModule final : public MonoBehaviour {
 public:
  std::string_view TypeName() const override { return "InputSystemUIInputModule"; }
  void Reflect(Reflector& r) override;

  float MoveRepeatDelay() const noexcept { return m_moveRepeatDelay; }
  void SetMoveRepeatDelay(float s) { m_moveRepeatDelay = s; }
  float MoveRepeatRate() const noexcept { return m_moveRepeatRate; }
  void SetMoveRepeatRate(float s) { m_moveRepeatRate = s; }
  InputActionAsset* ActionsAsset() const noexcept { return m_actions.Get(); }

  // One frame of input (the event system calls it from its Update).
  void Process(EventSystem& system);
  // The pointer's data (tests read where it is and what it presses).
  const PointerEventData& PointerData() const noexcept { return m_pointer; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ProcessNavigation(EventSystem& system);
  void ProcessPointer(EventSystem& system);
  void HandleEnterExit(GameObject* newEnter);
  void ReleasePointer(EventSystem& system, GameObject* over);

  float m_moveRepeatDelay = 0.5f;
  float m_moveRepeatRate = 0.1f;
  Ref<InputActionAsset> m_actions;
  InputAction* m_navigate = nullptr;
  InputAction* m_submit = nullptr;
  InputAction* m_cancel = nullptr;
  InputAction* m_point = nullptr;
  InputAction* m_click = nullptr;
  InputAction* m_scroll = nullptr;
  PointerEventData m_pointer;
  bool m_pointerKnown = false;
  MoveDirection m_lastMove = MoveDirection::None;
  int m_consecutiveMoves = 0;
  // A move pressed and released between two frames (a quick tap) still counts once.
  Vector2 m_tapMove;
  bool m_haveTapMove = false;
  float m_nextMoveTime = 0;
  std::vector<RaycastResult> m_hits;
};

}  // namespace engine::ui
