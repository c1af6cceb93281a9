/*
 * Tracks the enabled event systems, and lets the front one run its input module and update the
 * selection each frame. Selection changes go through SetSelectedGameObject, which notifies the old
 * object before the new one.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Reflector.h"
#include "engine/core/StaticState.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/InputSystemUIInputModule.h"

namespace engine::ui {
namespace {
std::vector<EventSystem*>& Systems() {
  static std::vector<EventSystem*> s;
  return s;
}
void ResetSystems() { Systems().clear(); }
// The comma expression runs the registration during static initialisation; the bool just gives it
// a place to live.
const bool g_reset = (RegisterStaticReset(&ResetSystems), true);
}  // namespace

GameObject* BaseEventData::SelectedObject() const { return m_system ? m_system->CurrentSelectedGameObject() : nullptr; }

void EventSystem::Reflect(Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_FirstSelected", m_firstSelected);
  r.Field("m_sendNavigationEvents", m_sendNavigationEvents);
  r.Field("m_DragThreshold", m_dragThreshold);
}

// With A and B enabled in that order, A is current. Disabling A makes B current, and enabling A
// again puts it behind B.
EventSystem* EventSystem::Current() { return Systems().empty() ? nullptr : Systems().front(); }

void EventSystem::OnEnable() { Systems().push_back(this); }
void EventSystem::OnDisable() { std::erase(Systems(), this); }

void EventSystem::SetSelectedGameObject(GameObject* go) {
  if (m_selecting) return;
  if (go == m_currentSelected.Get()) return;
  m_selecting = true;
  BaseEventData data(this);
  if (GameObject* old = m_currentSelected.Get()) ExecuteEvents::Execute<IDeselectHandler>(old, data, &IDeselectHandler::OnDeselect);
  // Switched between the two calls, so deselect handlers still see the old object as selected and
  // select handlers see the new one. A null go just clears the selection.
  m_currentSelected = Ref<GameObject>(go);
  if (go) ExecuteEvents::Execute<ISelectHandler>(go, data, &ISelectHandler::OnSelect);
  m_selecting = false;
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) {
  GraphicRaycaster::RaycastAll(screenPoint, results);
}

void EventSystem::Start() {
  // A selection made before Start is kept.
  if (m_firstSelected && !m_currentSelected) SetSelectedGameObject(m_firstSelected.Get());
}

void EventSystem::Update() {
  if (Current() != this) return;
  if (m_currentSelected && (!m_currentSelected->ActiveInHierarchy())) {
    // A selection that went inactive is dropped, as it can no longer take events.
    m_currentSelected = nullptr;
  }
  // Input comes first, so the update event below goes to whatever is selected after this frame's
  // input.
  if (auto* module = GetComponent<InputSystemUIInputModule>(); module && module->IsActiveAndEnabled()) module->Process(*this);
  if (GameObject* sel = m_currentSelected.Get()) {
    BaseEventData data(this);
    ExecuteEvents::Execute<IUpdateSelectedHandler>(sel, data, &IUpdateSelectedHandler::OnUpdateSelected);
  }
}

}  // namespace engine::ui
