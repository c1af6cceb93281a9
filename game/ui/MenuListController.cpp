/*
 * Holds a menu's items, current index and cursor, and carries out view commands on them. Open
 * filters the items and binds their events by position: an item's event goes to the MenuListEntry
 * of the same index, if there is one, and from there to m_ownEvents, otherwise straight to
 * m_ownEvents. The listeners added there by Awake turn the item back into an index and call Select
 * or Submit.
 */
#include "game/ui/MenuListController.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "game/audio/SoundApi.h"
#include "game/audio/SoundCueNames.h"

namespace game {

void MenuListEntry::AddListeners(MenuItem::Listener submit, MenuItem::Listener select) {
  if (submit) Submitted.AddListener(std::move(submit));
  if (select) Selected.AddListener(std::move(select));
}

void MenuListEntry::ForwardTo(MenuListEntry& other) {
  // Open binds again on each call; without this flag a second pass would add the forwarding twice
  // and one click would submit twice. The first target stays.
  if (m_forwarding) return;
  m_forwarding = true;
  // The listeners keep a plain pointer, so other must outlive their use.
  MenuListEntry* target = &other;
  Submitted.AddListener([target](MenuItem* e) { target->Submitted.Invoke(e); });
  Selected.AddListener([target](MenuItem* e) { target->Selected.Invoke(e); });
}

void MenuListController::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_cursor", m_cursor);
  r.Field("m_items", m_items);
}

void MenuListController::Awake() {
  m_ownEvents.AddListeners(
      [this](MenuItem* e) {
        // The position is searched at event time, because Open may have removed items since. An
        // unknown item gives -1, which At rejects with an exception.
        const auto it = std::find_if(m_items.begin(), m_items.end(), [e](const engine::Ref<MenuItem>& r) { return r.Get() == e; });
        Submit(it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin()));
      },
      [this](MenuItem* e) {
        // Played for item events; a Select that comes through Execute skips this cue.
        SoundApi::PlaySoundCue(SoundCueNames::Switch, false);
        const auto it = std::find_if(m_items.begin(), m_items.end(), [e](const engine::Ref<MenuItem>& r) { return r.Get() == e; });
        Select(it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin()));
      });
}

void MenuListController::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) {
    throw engine::ArgumentOutOfRangeException("Index was out of range. Must be non-negative and less than the size of the collection. (Parameter 'index')");
  }
}

MenuItem& MenuListController::At(int index) const {
  CheckIndex(index);
  return *m_items[static_cast<size_t>(index)];
}

int MenuListController::IndexOf(const MenuItem* entry) const noexcept {
  // Without this check a null entry would match a reference whose item is gone.
  if (!entry) return -1;
  for (size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i].Get() == entry) return static_cast<int>(i);
  }
  return -1;
}

MenuItem* MenuListController::CurrentItem() const {
  if (m_currentIndex < 0 || m_currentIndex >= Count()) return nullptr;
  return m_items[static_cast<size_t>(m_currentIndex)].Get();
}

void MenuListController::Execute(const ViewCommand& command) {
  switch (command.Kind) {
    case 0: Show(); return;
    case 1: Close(); return;
    case 2: Reset(); return;
    case 3: Select(command.Index); return;
    // Acts on the current item; command.Index is not used here.
    case 4: At(m_currentIndex).ChangeValue(command.X, command.Y); return;
    case 5: Submit(command.Index); return;
    default: throw engine::ArgumentOutOfRangeException("Specified argument was out of the range of valid values. (Parameter 'Kind')");
  }
}

void MenuListController::Show() {
  if (MenuCursor* cursor = m_cursor.Get()) cursor->GetGameObject()->SetActive(true);
  GetGameObject()->SetActive(true);
}

void MenuListController::Open() {
  // Must come before the erase, which reads Visible(): that starts false, so unrefreshed items
  // would be dropped.
  for (auto& item : m_items) {
    if (item) item->RefreshPlatformVisibility();
  }
  std::erase_if(m_items, [](const engine::Ref<MenuItem>& item) { return !item || !item->Visible(); });
  if (m_items.empty()) {
    Close();
  } else if (m_currentIndex >= Count()) {
    // Keeps the index in range: index 4 with 3 items left becomes 2.
    m_currentIndex = Count() - 1;
  }
  // Comes after the erase because the listeners are bound to positions, which the erase shifts.
  RebindItemEvents();
}

void MenuListController::ResetEntries() {
  for (auto& item : m_items) {
    if (item) item->ResetState();
  }
}

void MenuListController::Close() {
  if (!m_items.empty()) {
    // Resets and hides before the objects are switched off, since triggers are dropped on an
    // inactive animator.
    ResetEntries();
    if (MenuCursor* cursor = m_cursor.Get()) cursor->Hide();
  }
  if (MenuCursor* cursor = m_cursor.Get()) cursor->GetGameObject()->SetActive(false);
  GetGameObject()->SetActive(false);
}

void MenuListController::Reset() {
  if (m_items.empty()) return;
  // Returns to the first item without selecting it, so no Select trigger plays and the shared
  // current entry stays.
  m_currentIndex = 0;
  ResetEntries();
  if (MenuCursor* cursor = m_cursor.Get()) cursor->Hide();
}

void MenuListController::Select(int index) {
  // Throws on a bad index before any state has changed.
  MenuItem& next = At(index);
  // Runs while m_currentIndex still names the old item. Selecting the same index again skips this
  // but still plays Select.
  if (index != m_currentIndex) At(m_currentIndex).Deselect();
  m_currentIndex = index;
  next.Select();
  if (MenuCursor* cursor = m_cursor.Get()) cursor->MoveToAndPlay(next);
}

void MenuListController::Submit(int index) {
  if (m_items.empty()) return;
  MenuItem& entry = At(index);
  // Set before the item runs, so code called from its Submit already finds it current.
  m_currentIndex = index;
  (void)entry.Submit();
}

void MenuListController::ChangeValue(int x, int y) { At(m_currentIndex).ChangeValue(x, y); }

void MenuListController::MoveCursorToCurrent() {
  if (m_items.empty()) return;
  if (MenuCursor* cursor = m_cursor.Get()) cursor->MoveTo(At(m_currentIndex));
}

void MenuListController::AddEntries(const std::vector<MenuItem::Listener>& handlers) {
  static const MenuItem::Listener none = [](MenuItem*) {};
  // Appends, so with 2 entries present the next handler serves the item at index 2.
  for (const auto& handler : handlers) m_entries.push_back(std::make_unique<MenuListEntry>(handler, none));
}

void MenuListController::RebindItemEvents() {
  // An item can outlive the list; the listeners then get null from this reference and drop the
  // event.
  engine::Ref<MenuListController> self(this);
  for (size_t i = 0; i < m_items.size(); ++i) {
    MenuItem* item = m_items[i].Get();
    if (!item) continue;
    // With 3 items and 2 entries, items 0 and 1 go through their entries and item 2 takes the else
    // branch.
    if (i < m_entries.size()) {
      m_entries[i]->ForwardTo(m_ownEvents);
      item->ReplaceSelectListener([self, i](MenuItem* e) {
        // The index is checked again because m_entries may have changed size since the binding.
        if (MenuListController* list = self.Get(); list && i < list->m_entries.size()) list->m_entries[i]->Selected.Invoke(e);
      });
      item->ReplaceListener([self, i](MenuItem* e) {
        if (MenuListController* list = self.Get(); list && i < list->m_entries.size()) list->m_entries[i]->Submitted.Invoke(e);
      });
    } else {
      item->ReplaceSelectListener([self](MenuItem* e) {
        if (MenuListController* list = self.Get()) list->m_ownEvents.Selected.Invoke(e);
      });
      item->ReplaceListener([self](MenuItem* e) {
        if (MenuListController* list = self.Get()) list->m_ownEvents.Submitted.Invoke(e);
      });
    }
  }
}

}  // namespace game
