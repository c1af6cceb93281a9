#pragma once
// MenuListController: the menu list component. It keeps the entries and the current index and
// carries out view commands (Show, Close, Reset, Select, ChangeValue, Submit); a kind outside 0..5
// throws ArgumentOutOfRangeException.

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "game/ui/MenuItem.h"
#include "game/ui/ViewCommand.h"

namespace game {

class MenuListController : public engine::MonoBehaviour {
 public:
  std::string_view TypeName() const override { return "MenuListController"; }
  void Reflect(engine::Reflector& r) override;

  // The index of the selected entry (0 after Reset).
  int CurrentIndex() const noexcept { return m_currentIndex; }
  // The number of entries.
  int Count() const noexcept { return static_cast<int>(m_entries.size()); }
  // The entry's index, -1 when absent.
  int IndexOf(const MenuItem* entry) const noexcept;
  // The entry at index, null when out of range or destroyed.
  MenuItem* EntryAt(int index) const;

  // Replaces the entries; the current index is kept.
  void SetEntries(std::vector<engine::Ref<MenuItem>> entries) { m_entries = std::move(entries); }

  // Carries out one view command on the list.
  void Execute(const ViewCommand& command);
  // Activates the list's game object.
  void Show();
  // Resets every entry's visual state, then deactivates the list's game object.
  void Close();

 private:
  std::vector<engine::Ref<MenuItem>> m_entries;
  int m_currentIndex = 0;
};

}  // namespace game
