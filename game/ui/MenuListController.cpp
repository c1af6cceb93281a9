#include "game/ui/MenuListController.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"

namespace game {

void MenuListController::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_entries", m_entries);
}

int MenuListController::IndexOf(const MenuItem* entry) const noexcept {
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].Get() == entry && entry) return static_cast<int>(i);
  }
  return -1;
}

MenuItem* MenuListController::EntryAt(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return m_entries[static_cast<size_t>(index)].Get();
}

void MenuListController::Show() { GetGameObject()->SetActive(true); }

void MenuListController::Close() {
  for (auto& e : m_entries) {
    if (e) e->ResetVisual();
  }
  GetGameObject()->SetActive(false);
}

void MenuListController::Execute(const ViewCommand& command) {
  switch (static_cast<ViewCommandKind>(command.Kind)) {
    case ViewCommandKind::Show:
      Show();
      return;
    case ViewCommandKind::Close:
      Close();
      return;
    case ViewCommandKind::Reset:
      m_currentIndex = 0;
      for (auto& e : m_entries) {
        if (e) e->ResetVisual();
      }
      return;
    case ViewCommandKind::Select:
      if (command.Index != m_currentIndex) {
        if (MenuItem* old = EntryAt(m_currentIndex)) old->OnDeselect();
      }
      m_currentIndex = command.Index;
      if (MenuItem* now = EntryAt(m_currentIndex)) now->OnSelect();
      return;
    case ViewCommandKind::ChangeValue:
      if (MenuItem* current = EntryAt(m_currentIndex)) current->OnChangeValue(command.X, command.Y);
      return;
    case ViewCommandKind::Submit:
      if (m_entries.empty()) return;
      m_currentIndex = command.Index;
      if (MenuItem* current = EntryAt(m_currentIndex)) current->OnSubmit();
      return;
  }
  throw engine::ArgumentOutOfRangeException("ViewCommand kind out of range");
}

}  // namespace game
