/*
 * Turns input actions into UI events for the selected object and for the objects under the mouse.
 * Awake builds the actions, OnEnable and OnDisable switch them on and off, and Process reads them:
 * navigation first, then the pointer. Navigation keeps the last direction and the next repeat time
 * between passes. The pointer side shares m_pointer, which carries hover, press and drag state
 * from one pass to the next and is also the event data handed to handlers. Within a pass the order
 * is press, hover, drag, release, scroll.
 */
#include "engine/ui/InputSystemUIInputModule.h"

#include <cmath>

#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/Mouse.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"

namespace engine::ui {

void InputSystemUIInputModule::Reflect(Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_MoveRepeatDelay", m_moveRepeatDelay);
  r.Field("m_MoveRepeatRate", m_moveRepeatRate);
}

// Builds the whole action set in code. The action pointers kept in members refer to actions of
// m_actions, so they are usable only while that asset lives.
void InputSystemUIInputModule::Awake() {
  m_actions = MakeObject<InputActionAsset>();
  m_actions->SetName("DefaultInputActions");
  InputActionMap& map = m_actions->AddActionMap("UI");
  m_navigate = &map.AddAction("Navigate", InputActionType::Value);
  InputBinding keys;
  keys.composite = "2DVector";
  keys.parts = {{"up", {"<Keyboard>/upArrow", "<Keyboard>/w"}},
                {"down", {"<Keyboard>/downArrow", "<Keyboard>/s"}},
                {"left", {"<Keyboard>/leftArrow", "<Keyboard>/a"}},
                {"right", {"<Keyboard>/rightArrow", "<Keyboard>/d"}}};
  m_navigate->AddBinding(keys);
  m_navigate->AddBinding("<Gamepad>/dpad");
  m_navigate->AddBinding("<Gamepad>/leftStick", "stickDeadzone");
  // Remembers a push that starts and ends between two passes, which ReadValue alone would miss.
  // The limit of 0.25 is a squared length, so the stick must be pushed at least halfway.
  m_navigate->PerformedEvent().Add([this](const InputActionCallbackContext& context) {
    const Vector2 v = context.ReadValue<Vector2>();
    if (v.SqrMagnitude() >= 0.25f) {
      m_tapMove = v;
      m_haveTapMove = true;
    }
  });
  m_submit = &map.AddAction("Submit", InputActionType::Button);
  m_submit->AddBinding("<Keyboard>/enter");
  m_submit->AddBinding("<Keyboard>/space");
  m_submit->AddBinding("<Gamepad>/buttonSouth");
  m_cancel = &map.AddAction("Cancel", InputActionType::Button);
  m_cancel->AddBinding("<Keyboard>/escape");
  m_cancel->AddBinding("<Gamepad>/buttonEast");
  m_point = &map.AddAction("Point", InputActionType::Value);
  m_point->AddBinding("<Mouse>/position");
  m_click = &map.AddAction("Click", InputActionType::Button);
  m_click->AddBinding("<Mouse>/leftButton");
  m_scroll = &map.AddAction("ScrollWheel", InputActionType::Value);
  m_scroll->AddBinding("<Mouse>/scroll");
}

void InputSystemUIInputModule::OnEnable() {
  if (m_actions) m_actions->Enable();
}

void InputSystemUIInputModule::OnDisable() {
  if (m_actions) m_actions->Disable();
  // Sends exit events to the objects still hovered, since no later pass will do so while the
  // module is disabled.
  HandleEnterExit(nullptr);
}

void InputSystemUIInputModule::Process(EventSystem& system) {
  if (!m_actions) return;
  // With navigation events off, submit and cancel are not sent either; the pointer still works.
  if (system.SendNavigationEvents()) ProcessNavigation(system);
  ProcessPointer(system);
}

namespace {
MoveDirection DirectionOf(Vector2 v) {
  // The larger component wins and a tie goes to the vertical: (0.5, 0.5) is Up.
  if (std::fabs(v.x) > std::fabs(v.y)) return v.x > 0 ? MoveDirection::Right : MoveDirection::Left;
  return v.y > 0 ? MoveDirection::Up : MoveDirection::Down;
}
}  // namespace

void InputSystemUIInputModule::ProcessNavigation(EventSystem& system) {
  Vector2 move = m_navigate->ReadValue<Vector2>();
  // The remembered tap counts only if the stick or keys now read as idle and no direction was held
  // in the last pass. Otherwise letting go of a held key could send one move too many.
  if (move.SqrMagnitude() < 0.25f && m_haveTapMove && m_lastMove == MoveDirection::None) move = m_tapMove;
  // Cleared on each pass, used or not, so an old tap cannot fire later.
  m_haveTapMove = false;
  const float now = Time::UnscaledTime();
  if (move.SqrMagnitude() < 0.25f) {
    m_lastMove = MoveDirection::None;
    m_consecutiveMoves = 0;
  } else {
    const MoveDirection dir = DirectionOf(move);
    bool send = false;
    if (dir != m_lastMove) {
      m_consecutiveMoves = 0;
      send = true;
    } else if (now >= m_nextMoveTime) {
      send = true;
    }
    if (send) {
      // The first move of a run waits for the longer-term delay setting, later ones for the repeat
      // rate. With a delay of 0.5 and a rate of 0.1, a key held from time 0 moves at 0, 0.5, 0.6
      // and so on; changing direction starts a new run at once.
      m_nextMoveTime = now + (m_consecutiveMoves == 0 ? m_moveRepeatDelay : m_moveRepeatRate);
      ++m_consecutiveMoves;
      m_lastMove = dir;
      GameObject* selected = system.CurrentSelectedGameObject();
      // With nothing selected, the first move selects the starting object and is not passed on to
      // it as a move.
      if (!selected && system.FirstSelectedGameObject()) {
        system.SetSelectedGameObject(system.FirstSelectedGameObject());
      } else if (selected) {
        AxisEventData data(&system);
        data.moveVector = move;
        data.moveDir = dir;
        ExecuteEvents::Execute<IMoveHandler>(selected, data, &IMoveHandler::OnMove);
      }
    }
  }
  // Read again because the move above may have changed the selection.
  if (GameObject* selected = system.CurrentSelectedGameObject()) {
    BaseEventData data(&system);
    if (m_submit->WasPressedThisFrame()) ExecuteEvents::Execute<ISubmitHandler>(selected, data, &ISubmitHandler::OnSubmit);
    // Read once more because the submit handler may have cleared or moved the selection.
    if (GameObject* still = system.CurrentSelectedGameObject(); still && m_cancel->WasPressedThisFrame()) {
      ExecuteEvents::Execute<ICancelHandler>(still, data, &ICancelHandler::OnCancel);
    }
  }
}

// Sends exits and enters for a change of hovered object, walking up from each target. Going from a
// button to its sibling under one panel exits the button and enters the sibling, while the panel
// and its parents get nothing. A null target exits the whole chain.
void InputSystemUIInputModule::HandleEnterExit(GameObject* newEnter) {
  GameObject* old = m_pointer.pointerEnter.Get();
  if (old == newEnter) return;
  // The common ancestor of the old and new targets keeps the pointer; below it, exit then enter.
  GameObject* common = nullptr;
  if (old && newEnter) {
    for (Transform* t = old->GetTransform(); t && !common; t = t->Parent()) {
      if (newEnter->GetTransform()->IsChildOf(t)) common = t->GetGameObject();
    }
  }
  if (old) {
    for (Transform* t = old->GetTransform(); t && t->GetGameObject() != common; t = t->Parent()) {
      GameObject* g = t->GetGameObject();
      ExecuteEvents::Execute<IPointerExitHandler>(g, m_pointer, &IPointerExitHandler::OnPointerExit);
      std::erase(m_pointer.hovered, Ref<GameObject>(g));
    }
  }
  // Changed between the two walks, so exit handlers still see the old target in the event data and
  // enter handlers see the new one.
  m_pointer.pointerEnter = newEnter;
  if (newEnter) {
    for (Transform* t = newEnter->GetTransform(); t && t->GetGameObject() != common; t = t->Parent()) {
      GameObject* g = t->GetGameObject();
      ExecuteEvents::Execute<IPointerEnterHandler>(g, m_pointer, &IPointerEnterHandler::OnPointerEnter);
      m_pointer.hovered.push_back(g);
    }
  }
}

void InputSystemUIInputModule::ProcessPointer(EventSystem& system) {
  if (!Mouse::Current()) return;
  const Vector2 position = m_point->ReadValue<Vector2>();
  m_pointer.SetEventSystem(&system);
  // The first reading has no earlier position to compare with, so it reports no movement instead
  // of a jump from the default position.
  m_pointer.delta = m_pointerKnown ? position - m_pointer.position : Vector2::Zero();
  m_pointer.position = position;
  m_pointerKnown = true;
  m_pointer.Reset();

  system.RaycastAll(position, m_hits);
  const RaycastResult hit = m_hits.empty() ? RaycastResult{} : m_hits.front();
  m_pointer.pointerCurrentRaycast = hit;
  GameObject* over = hit.gameObject;
  system.SetPointerOver(over != nullptr);

  // Press.
  if (m_click->WasPressedThisFrame()) {
    m_pointer.eligibleForClick = true;
    m_pointer.delta = Vector2::Zero();
    m_pointer.dragging = false;
    m_pointer.useDragThreshold = true;
    m_pointer.pressPosition = position;
    m_pointer.pointerPressRaycast = hit;
    // Pressing outside the selected object's hierarchy clears the selection. This comes before the
    // pointer-down event so that its handler can make a new selection that stays.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(over) != system.CurrentSelectedGameObject()) {
      system.SetSelectedGameObject(nullptr);
    }
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, m_pointer, &IPointerDownHandler::OnPointerDown);
    // An object that handles clicks but not pointer-down still becomes the pressed object, so it
    // can get its click on release.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    const float now = Time::UnscaledTime();
    if (pressed && m_pointer.pointerPress == pressed && now - m_pointer.clickTime < 0.3f) ++m_pointer.clickCount;
    else m_pointer.clickCount = 1;
    m_pointer.clickTime = now;
    m_pointer.pointerPress = pressed;
    m_pointer.rawPointerPress = over;
    // The drag target is fixed at the press, so a drag goes on when the pointer leaves that
    // object.
    m_pointer.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    if (m_pointer.pointerDrag) {
      // Sent before any movement, after useDragThreshold was set to true, so a handler can turn
      // the threshold off for this press.
      ExecuteEvents::Execute<IInitializePotentialDragHandler>(m_pointer.pointerDrag.Get(), m_pointer,
                                                              &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
  }

  // Comes after the press, so an object pressed in the same pass it is reached gets pointer-down
  // before pointer-enter.
  HandleEnterExit(over);

  // Drag.
  if (m_click->IsPressed() && m_pointer.pointerDrag) {
    if (!m_pointer.dragging) {
      const float threshold = static_cast<float>(system.PixelDragThreshold());
      // Squared lengths avoid a square root: with a threshold of 10, a move of (6, 8) gives 100
      // and begins the drag.
      if (!m_pointer.useDragThreshold || (position - m_pointer.pressPosition).SqrMagnitude() >= threshold * threshold) {
        ExecuteEvents::Execute<IBeginDragHandler>(m_pointer.pointerDrag.Get(), m_pointer, &IBeginDragHandler::OnBeginDrag);
        m_pointer.dragging = true;
      }
    }
    if (m_pointer.dragging && m_pointer.delta != Vector2::Zero()) {
      // A drag that moves away from the pressed object is no click any more.
      if (!(m_pointer.pointerPress == m_pointer.pointerDrag)) {
        // An object that handles both the press and the drag keeps its click even after being
        // dragged.
        m_pointer.eligibleForClick = false;
      }
      ExecuteEvents::Execute<IDragHandler>(m_pointer.pointerDrag.Get(), m_pointer, &IDragHandler::OnDrag);
    }
  }

  // Comes after the drag step, so the last movement is delivered before the drag ends.
  if (m_click->WasReleasedThisFrame()) ReleasePointer(system, over);

  const Vector2 scroll = m_scroll->ReadValue<Vector2>();
  if (scroll != Vector2::Zero()) {
    m_pointer.scrollDelta = scroll;
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over, m_pointer, &IScrollHandler::OnScroll);
  }
  // Reset so that later pointer events do not carry an old scroll amount.
  m_pointer.scrollDelta = Vector2::Zero();
}

// Ends a press by sending pointer-up, then click, drop and end-drag where they apply. The click
// needs the object now under the pointer to resolve to the same handler that was pressed;
// pointer-up goes to the pressed object wherever the pointer is.
void InputSystemUIInputModule::ReleasePointer(EventSystem& system, GameObject* over) {
  (void)system;
  if (m_pointer.pointerPress) ExecuteEvents::Execute<IPointerUpHandler>(m_pointer.pointerPress.Get(), m_pointer, &IPointerUpHandler::OnPointerUp);
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  if (m_pointer.pointerPress && m_pointer.pointerPress == clickHandler && m_pointer.eligibleForClick) {
    ExecuteEvents::Execute<IPointerClickHandler>(m_pointer.pointerPress.Get(), m_pointer, &IPointerClickHandler::OnPointerClick);
  }
  if (m_pointer.pointerDrag && m_pointer.dragging) {
    // Drop goes to whatever lies under the pointer and comes before end-drag, so the receiver acts
    // while the drag is still marked as running.
    if (over) ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, m_pointer, &IDropHandler::OnDrop);
    ExecuteEvents::Execute<IEndDragHandler>(m_pointer.pointerDrag.Get(), m_pointer, &IEndDragHandler::OnEndDrag);
  }
  // Press and drag state is cleared last because the handlers above read it from the event data.
  m_pointer.eligibleForClick = false;
  m_pointer.pointerPress = nullptr;
  m_pointer.rawPointerPress = nullptr;
  m_pointer.pointerDrag = nullptr;
  m_pointer.dragging = false;
}

}  // namespace engine::ui
