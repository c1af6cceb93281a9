#pragma once
// MenuListController: the menu list component. It keeps the entries and the current index and
// carries out view commands (Show, Close, Reset, Select, ChangeValue, Submit); a kind outside 0..5
// throws ArgumentOutOfRangeException.

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "game/framework/ViewCommand.h"
#include "game/ui/MenuItem.h"

namespace game {

class MenuListController : public engine::MonoBehaviour {
 public:
  std::string_view TypeName() const override { return "MenuListController"; }
  void Reflect(engine::Reflector& r) override;

  int CurrentIndex() const noexcept { return m_currentIndex; }
  int Count() const noexcept { return static_cast<int>(m_entries.size()); }
  // The entry's index, -1 when absent.
  int IndexOf(const MenuItem* entry) const noexcept;
  MenuItem* EntryAt(int index) const;

  void SetEntries(std::vector<engine::Ref<MenuItem>> entries) { m_entries = std::move(entries); }

  void Execute(const ViewCommand& command);
  void Show();
  void Close();

 private:
  std::vector<engine::Ref<MenuItem>> m_entries;
  int m_currentIndex = 0;
};

}  // namespace game
