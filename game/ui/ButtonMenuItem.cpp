/*
 * Ties together the entry's own animator triggers, the screen's callbacks and the interface
 * Selectable. Select and Submit run the callbacks and then the event, while a deselect from the
 * interface may be held back for a frame in m_pendingReselect, which a new Select or another
 * deselect event cancels. Awake saves the highlighted colour that later focus changes restore.
 */
#include "game/ui/ButtonMenuItem.h"

#include "engine/core/Application.h"
#include "engine/core/Reflector.h"
#include "engine/rx/Sources.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"

namespace game {

void ButtonMenuItem::Reflect(engine::Reflector& r) {
  MenuItem::Reflect(r);
  r.Field("m_onSelected", m_onSelected);
  r.Field("m_onDeselected", m_onDeselected);
  r.Field("m_onSubmitted", m_onSubmitted);
  r.Field("m_selectable", m_selectable);
  r.Field("m_deselectMode", m_deselectMode);
}

void ButtonMenuItem::Awake() {
  MenuItem::Awake();
  engine::ui::Selectable* selectable = m_selectable.Get();
  if (!selectable) return;
  // Taken before the focus subscription, because SetHighlight overwrites this colour when focus is
  // lost.
  m_savedHighlightColor = selectable->Colors().m_HighlightedColor;
  engine::rx::AddTo(engine::rx::ObserveEveryValueChanged<bool>(this, [] { return engine::Application::IsFocused(); })
                        .Subscribe([this](const bool& focused) { SetHighlight(focused); }),
                    this);
}

void ButtonMenuItem::Select() {
  MenuItem::Select();
  if (m_pendingReselect) {
    m_pendingReselect->Dispose();
    m_pendingReselect = nullptr;
  }
  // Arguments are paired with callbacks by index, so SelectArgs needs at least as many entries as
  // SelectCallbacks.
  for (size_t i = 0; i < SelectCallbacks.size(); ++i) SelectCallbacks[i](Context, SelectArgs[i]);
  m_onSelected.Invoke();
}

void ButtonMenuItem::Deselect() {
  PlayTrigger(DeselectTriggerHash());
  m_onDeselected.Invoke();
}

bool ButtonMenuItem::Submit() {
  if (!m_selectable) PlayTrigger(SubmitTriggerHash());
  for (size_t i = 0; i < SubmitCallbacks.size(); ++i) SubmitCallbacks[i](Context, SubmitArgs[i]);
  m_onSubmitted.Invoke();
  return true;
}

void ButtonMenuItem::HandleDeselectEvent() {
  // An earlier check is dropped first, so at most one is pending.
  if (m_pendingReselect) {
    m_pendingReselect->Dispose();
    m_pendingReselect = nullptr;
  }
  if (m_deselectMode == 0) {
    m_pendingReselect = engine::rx::AddTo(engine::rx::TimerFrame(1, this).Subscribe([this](const long&) {
                                            // The check has now fired, so its handle is dropped
                                            // before anything below can run.
                                            m_pendingReselect = nullptr;
                                            MenuItem* current = MenuItem::Current();
                                            if (m_selectable && (!current || current == this)) {
                                              // The qualified call bypasses this class's Select,
                                              // so the callbacks and OnSelected do not run a
                                              // second time.
                                              MenuItem::Select();
                                            } else {
                                              Deselect();
                                            }
                                          }),
                                          this);
  } else if (m_deselectMode == 1) {
    Deselect();
  }
}

void ButtonMenuItem::OnBecameCurrent() {
  engine::ui::Selectable* selectable = m_selectable.Get();
  // Only mode 0 passes the selection on to the Selectable here; OnLostCurrent passes the loss on
  // in every mode.
  if (!selectable || m_deselectMode != 0) return;
  engine::ui::BaseEventData data(engine::ui::EventSystem::Current());
  selectable->OnSelect(data);
}

void ButtonMenuItem::OnLostCurrent() {
  engine::ui::Selectable* selectable = m_selectable.Get();
  if (!selectable) return;
  engine::ui::EventSystem* system = engine::ui::EventSystem::Current();
  engine::ui::BaseEventData data(system);
  selectable->OnDeselect(data);
  // Cleared only while it still points at this entry, so a selection that has already moved
  // elsewhere survives.
  if (system && system->CurrentSelectedGameObject() == GetGameObject()) system->SetSelectedGameObject(nullptr);
}

void ButtonMenuItem::SetHighlight(bool focused) {
  engine::ui::Selectable* selectable = m_selectable.Get();
  if (!selectable) return;
  engine::ui::ColorBlock colors = selectable->Colors();
  colors.m_HighlightedColor = focused ? m_savedHighlightColor : colors.m_NormalColor;
  selectable->SetColors(colors);
}

}  // namespace game
