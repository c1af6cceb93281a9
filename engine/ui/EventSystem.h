#pragma once
// EventSystem: the user interface's input hub. It keeps the current selection and hands the frame's
// input to its input module (on the same object), which turns engine input actions into navigation,
// submit and cancel events for the selection and pointer events for what the pointer is over.
// One event system is current at a time: the first enabled one.

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/ui/EventData.h"

namespace engine::ui {

class EventSystem final : public MonoBehaviour {
 public:
  std::string_view TypeName() const override { return "EventSystem"; }
  void Reflect(Reflector& r) override;

  static EventSystem* Current();

  GameObject* FirstSelectedGameObject() const noexcept { return m_firstSelected.Get(); }
  void SetFirstSelectedGameObject(GameObject* go) { m_firstSelected = Ref<GameObject>(go); }
  GameObject* CurrentSelectedGameObject() const noexcept { return m_currentSelected.Get(); }
  // Deselects the current selection (its deselect handlers run) and selects go (its select handlers
  // run); nothing happens when go is already selected. A handler that selects again during the switch
  // is ignored, as the switch is still under way.
  void SetSelectedGameObject(GameObject* go);
  bool AlreadySelecting() const noexcept { return m_selecting; }

  bool SendNavigationEvents() const noexcept { return m_sendNavigationEvents; }
  void SetSendNavigationEvents(bool value) { m_sendNavigationEvents = value; }
  int PixelDragThreshold() const noexcept { return m_dragThreshold; }
  void SetPixelDragThreshold(int value) { m_dragThreshold = value; }

  // The raycast hits at a screen point, topmost first.
  void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results);
  // True when the pointer is over a raycast target.
  bool IsPointerOverGameObject() const noexcept { return m_pointerOver; }
  void SetPointerOver(bool over) noexcept { m_pointerOver = over; }

  void Start() override;
  void Update() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<GameObject> m_firstSelected;
  Ref<GameObject> m_currentSelected;
  bool m_sendNavigationEvents = true;
  int m_dragThreshold = 10;
  bool m_selecting = false;
  bool m_pointerOver = false;
};

}  // namespace engine::ui
