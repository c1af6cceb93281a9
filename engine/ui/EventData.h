#pragma once
// The data the event system hands to handlers: base data (the event system, whether a handler used
// it), pointer data (positions in screen pixels, buttons, the objects under, pressed and dragged), and
// axis data for navigation moves.

#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"

namespace engine::ui {

class EventSystem;
class Graphic;

enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  Vector2 screenPosition;
  int depth = 0;  // larger is nearer the viewer
  bool IsValid() const noexcept { return gameObject != nullptr; }
};

class BaseEventData {
 public:
  explicit BaseEventData(EventSystem* system = nullptr) : m_system(system) {}
  virtual ~BaseEventData() = default;
  EventSystem* CurrentEventSystem() const noexcept { return m_system; }
  GameObject* SelectedObject() const;
  bool Used() const noexcept { return m_used; }
  void Use() noexcept { m_used = true; }
  void Reset() noexcept { m_used = false; }
  void SetEventSystem(EventSystem* system) noexcept { m_system = system; }

 private:
  EventSystem* m_system;
  bool m_used = false;
};

class PointerEventData final : public BaseEventData {
 public:
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };
  using BaseEventData::BaseEventData;

  int pointerId = -1;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;
  InputButton button = InputButton::Left;
  // Held across frames, so they read as null once their object is destroyed.
  Ref<GameObject> pointerEnter;
  Ref<GameObject> pointerPress;
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> pointerDrag;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0;
  // The objects the pointer is over, innermost first up to the canvas.
  std::vector<Ref<GameObject>> hovered;
};

class AxisEventData final : public BaseEventData {
 public:
  using BaseEventData::BaseEventData;
  Vector2 moveVector;
  MoveDirection moveDir = MoveDirection::None;
};

}  // namespace engine::ui
