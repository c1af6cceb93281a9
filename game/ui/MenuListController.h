#pragma once
// MenuListController: the component behind every list of menu entries. It owns the entries in
// display order, the index of the current one, the cursor placed on it, and the plumbing that turns
// an entry's pointer events into the same select and submit steps that commands produce.
//
// Commands (Execute, by kind): 0 Show, 1 Close, 2 Reset, 3 Select(Index), 4 ChangeValue(X, Y) on the
// current entry, 5 Submit(Index); any other kind throws ArgumentOutOfRangeException and changes
// nothing. An index outside the entries throws ArgumentOutOfRangeException before anything changes.
//
// Pointer events: Open rebinds every entry. Entry i with an entry pair (AddEntries) raises that
// pair's event first, and the pair forwards it to OwnEvents (one forwarding per pair, however often
// Open runs); an entry without a pair raises OwnEvents' event directly. OwnEvents' own listeners are
// SubmitItem (submit that entry) and SelectItem (switch cue, select that entry), added at Awake;
// views may clear them (SubmittedEvent/SelectedEvent) and add their own before Open.

#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"
#include "game/ui/MenuCursor.h"
#include "game/ui/MenuItem.h"
#include "game/ui/ViewCommand.h"

namespace game {

// A pair of outside handlers bound to one entry position.
class MenuListEntry {
 public:
  MenuListEntry() = default;
  MenuListEntry(MenuItem::Listener submit, MenuItem::Listener select) { AddListeners(std::move(submit), std::move(select)); }
  void AddListeners(MenuItem::Listener submit, MenuItem::Listener select);
  // Raises other's events after this pair's own; set up once per pair, later calls do nothing.
  void ForwardTo(MenuListEntry& other);

  MenuItem::ItemEvent Submitted;
  MenuItem::ItemEvent Selected;

 private:
  bool m_forwarding = false;
};

class MenuListController : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(MenuListController)
  void Reflect(engine::Reflector& r) override;

  void Execute(const ViewCommand& command);
  // The cursor's game object, then the list's, become active.
  void Show();
  // Platform refresh of every entry, hidden entries removed for good (order kept), Close when none
  // is left, then RebindItemEvents. A current index left past the end is clamped to the last entry.
  void Open();
  // Entries reset and cursor hidden (when there are entries), then cursor and list deactivated.
  void Close();
  // Index 0, entries reset, cursor hidden; nothing on an empty list.
  void Reset();
  // Deselects the old entry (when it differs), selects the new one, moves the cursor with its trigger.
  void Select(int index);
  // Makes index current and submits that entry; nothing on an empty list; the cursor stays.
  void Submit(int index);
  void ChangeValue(int x, int y);
  // The cursor onto the current entry without its trigger; nothing on an empty list.
  void MoveCursorToCurrent();

  // -1 when absent.
  int IndexOf(const MenuItem* entry) const noexcept;
  int Count() const noexcept { return static_cast<int>(m_items.size()); }
  // The current entry; null when the list is empty or the index is outside it.
  MenuItem* CurrentItem() const;
  // The entry at index; ArgumentOutOfRangeException outside the list.
  MenuItem& At(int index) const;
  int CurrentIndex() const noexcept { return m_currentIndex; }
  void SetCurrentIndex(int index) noexcept { m_currentIndex = index; }

  // One entry pair per handler (submit listener; an empty select listener), bound by position.
  void AddEntries(const std::vector<MenuItem::Listener>& handlers);
  int EntryPairCount() const noexcept { return static_cast<int>(m_entries.size()); }
  void RebindItemEvents();
  void ClearItems() { m_items.clear(); }
  // Replaces the entries (scenes list them; tests and run-time lists set them here).
  void SetItems(std::vector<engine::Ref<MenuItem>> items) { m_items = std::move(items); }
  const std::vector<engine::Ref<MenuItem>>& Items() const noexcept { return m_items; }

  MenuItem::ItemEvent& SubmittedEvent() noexcept { return m_ownEvents.Submitted; }
  MenuItem::ItemEvent& SelectedEvent() noexcept { return m_ownEvents.Selected; }

  MenuCursor* Cursor() const { return m_cursor.Get(); }
  void SetCursor(MenuCursor* cursor) { m_cursor = cursor; }

 protected:
  // WireOwnEvents: SubmitItem and SelectItem on OwnEvents.
  void Awake() override;
  // Appends without a visibility refresh (run-time lists).
  void AppendItem(MenuItem* item) { m_items.emplace_back(item); }

 private:
  void CheckIndex(int index) const;
  void ResetEntries();

  engine::Ref<MenuCursor> m_cursor;
  std::vector<engine::Ref<MenuItem>> m_items;
  MenuListEntry m_ownEvents;
  std::vector<std::unique_ptr<MenuListEntry>> m_entries;
  int m_currentIndex = 0;
};

}  // namespace game
