#pragma once
// DebugMenuBuilder: the console's scrolling menu. It makes rows of controls from nine row prefabs,
// puts them in foldable groups and horizontal lines, binds each control to a callback through
// streams, removes rows again, tidies up containers left empty, and lets an outside input source walk
// the rows (SelectNext / SelectPrevious, SubmitCurrent, MoveHorizontal), scrolling to the selection.
//
// Containers: BeginGroup(title) opens (or reopens, by name, under the current container) a group whose
// header button folds it; BeginLine(name) a line whose rows sit side by side; EndGroup closes either.
// A row added while the root or a group is current gets a new line of its own.
// Rows: every Add* returns a DebugMenuRow whose Dispose removes the row. Toggle, dropdown, input,
// switch and date-time rows call their callback once at once with the current value, then on every
// change; a slider row only on changes. Removal takes the row out at once; the line it leaves empty
// goes at the next clean-up pass (once a frame), an emptied group at the pass after, never the root.
// Removing a row does not relink its neighbours or clear Current (the next added row relinks).
//
// The object inspector (Inspect) is declared in DebugInspector.h and built on these rows.

#include <functional>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EnumTraits.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/rx/Disposable.h"
#include "engine/task/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/debugconsole/DateTimeEditor.h"
#include "game/debugconsole/DebugMenuItem.h"
#include "game/debugconsole/DebugMenuRow.h"
#include "game/debugconsole/DebugToggleSwitch.h"
#include "game/debugconsole/SearchableDropdown.h"

namespace game::debugconsole {

class DebugInspectable;
struct DebugMemberAttribute;

class DebugMenuBuilder final : public engine::MonoBehaviour {
 public:
  // How a slider row shows its label and value.
  static std::string SliderLabel(const std::string& label, float value);
  // Between a switch row's off and on texts.
  static constexpr const char* SwitchSeparator = " / ";
  static constexpr const char* DateTimeLabel = "Date and time";

  std::string_view TypeName() const override { return "DebugMenuBuilder"; }
  void Reflect(engine::Reflector& r) override;

  // [Containers]
  DebugMenuItem* BeginGroup(const std::string& title);
  DebugMenuItem* BeginLine(const std::string& name);
  void EndGroup();
  engine::Transform* CurrentContainer() const { return m_current.Get(); }

  // [Rows]
  DebugMenuRowPtr<engine::ui::Button> AddButton(const std::string& label, std::function<void()> onClick);
  DebugMenuRowPtr<engine::ui::Button> AddButtonAsync(const std::string& label, std::function<engine::Task<>()> action);
  // The button is not interactable while a run is under way; the run's token ends with the button.
  DebugMenuRowPtr<engine::ui::Button> AddAsyncButton(const std::string& label,
                                                     std::function<engine::Task<>(engine::CancellationToken)> action);
  DebugMenuRowPtr<engine::ui::Slider> AddSlider(const std::string& label, float value, float min, float max,
                                                bool wholeNumbers, std::function<void(float)> onChanged);
  // The index is clamped into the options (-1 for none).
  DebugMenuRowPtr<engine::ui::Dropdown> AddDropdown(const std::string& label, int index,
                                                    const std::vector<std::string>& options,
                                                    std::function<void(int)> onChanged);
  template <engine::HasEnumTraits E>
  DebugMenuRowPtr<engine::ui::Dropdown> AddEnumDropdown(const std::string& label, E value, std::function<void(E)> onChanged);
  // Throws ArgumentOutOfRangeException after the row is made when index is outside a non-empty list.
  DebugMenuRowPtr<SearchableDropdown> AddSearchableDropdown(const std::string& label, int index,
                                                            const std::vector<std::string>& options,
                                                            std::function<void(int)> onChanged);
  template <engine::HasEnumTraits E>
  DebugMenuRowPtr<SearchableDropdown> AddEnumSearchableDropdown(const std::string& label, E value,
                                                                std::function<void(E)> onChanged);
  DebugMenuRowPtr<engine::ui::Toggle> AddToggle(const std::string& label, bool isOn, std::function<void(bool)> onChanged);
  DebugMenuRowPtr<engine::ui::InputField> AddInputField(
      const std::string& label, std::function<void(const std::string&)> onChanged, const std::string& initialText = "",
      engine::ui::TouchScreenKeyboardType keyboardType = engine::ui::TouchScreenKeyboardType::Default);
  DebugMenuRowPtr<DebugToggleSwitch> AddSwitch(const std::string& offText, const std::string& onText, bool isOn,
                                               std::function<void(bool)> onChanged);
  DebugMenuRowPtr<DateTimeEditor> AddDateTime(std::function<void(const std::optional<DebugDateTime>&)> onChanged);
  DebugMenuRowPtr<engine::ui::Text> AddLabel(const std::string& label);

  // Sets the label of the item on component's object, when there is one.
  static void SetLabel(engine::Component* component, const std::string& label);
  // Removes the row of control (nothing when it is gone or not a row of this menu).
  void Remove(engine::Component* control);
  DebugMenuItem* FirstItem() const;
  const std::list<engine::Ref<DebugMenuItem>>& Items() const noexcept { return m_items; }

  // [Navigation]
  void SelectNext();
  void SelectPrevious();
  void ClearSelection();
  void SubmitCurrent();
  void MoveHorizontal(float x);
  DebugMenuItem* Current() const { return m_currentItem.Get(); }

  // [Inspector] (DebugInspector.cpp)
  // Rows for every described member of target, in a group titled title, the class's title or the
  // target's text form; empty when the target's class is not inspectable. Throws ArgumentNullException
  // for a null target.
  std::shared_ptr<engine::rx::CompositeDisposable> Inspect(DebugInspectable* target, const std::string& title = "");

  // Scene fields.
  engine::Ref<engine::Transform> m_root;
  engine::Ref<engine::GameObject> m_linePrefab;
  engine::Ref<engine::GameObject> m_groupPrefab;
  engine::Ref<engine::GameObject> m_sliderPrefab;
  engine::Ref<engine::GameObject> m_buttonPrefab;
  engine::Ref<engine::GameObject> m_togglePrefab;
  engine::Ref<engine::GameObject> m_inputFieldPrefab;
  engine::Ref<engine::GameObject> m_dropdownPrefab;
  engine::Ref<engine::GameObject> m_switchPrefab;
  engine::Ref<engine::GameObject> m_dateTimePrefab;
  engine::Ref<engine::GameObject> m_labelPrefab;
  engine::Ref<engine::GameObject> m_searchableDropdownPrefab;
  engine::Ref<engine::ui::Scrollbar> m_scrollbar;

  // Internal steps, public for the inspector and tests.
  static engine::Transform* FindChild(const std::string& name, engine::Transform* container);
  void RelinkItems();
  void MarkForCleanup(engine::Transform* container);
  // Direct children that still exist and carry an item (a row removed this frame no longer counts).
  int CountItemChildren(engine::Transform* container) const;
  void CleanUpEmptyContainers();
  void ScrollTo(DebugMenuItem* item);
  void ResetToRoot();

 protected:
  void Awake() override;
  void Update() override;

 private:
  template <class T>
  struct AddedRow {
    DebugMenuItem* item = nullptr;
    T* control = nullptr;
  };
  template <class T>
  engine::GameObject* GetRowPrefab() const;
  template <class T>
  AddedRow<T> AddRow(const std::string& label);
  // The row's subscriptions tied to its object, and the handle.
  template <class T>
  DebugMenuRowPtr<T> Finish(T* control, std::vector<engine::rx::DisposablePtr> subscriptions);
  // The final action of a row's stream: takes the item out and destroys its object if still there.
  std::function<void()> RemovalOf(DebugMenuItem* item);
  void RemoveItem(DebugMenuItem* item);
  engine::rx::DisposablePtr BindDropdown(engine::ui::Dropdown& dropdown, DebugMenuItem& item,
                                         std::function<void(int)> onChanged);
  engine::rx::DisposablePtr BindSearchable(SearchableDropdown& widget, std::function<void(int)> onChanged);
  static engine::Task<> RunAsyncButton(engine::Ref<engine::ui::Button> button,
                                       std::function<engine::Task<>(engine::CancellationToken)> action);

  engine::Ref<engine::Transform> m_current;
  std::vector<engine::Ref<engine::Transform>> m_pendingCleanup;
  std::vector<engine::Ref<engine::GameObject>> m_removedRows;  // destroyed at the end of their frame
  std::list<engine::Ref<DebugMenuItem>> m_items;
  engine::Ref<DebugMenuItem> m_currentItem;
  bool m_started = false;
};

// [Enum rows]

namespace detail {
template <class E>
std::vector<std::string> EnumNames() {
  std::vector<std::string> names;
  for (const engine::EnumEntry& e : engine::EnumEntries<E>()) names.emplace_back(e.name);
  return names;
}
}  // namespace detail

template <engine::HasEnumTraits E>
DebugMenuRowPtr<engine::ui::Dropdown> DebugMenuBuilder::AddEnumDropdown(const std::string& label, E value,
                                                                        std::function<void(E)> onChanged) {
  const auto entries = engine::EnumEntries<E>();
  const int index = engine::EnumIndexOf(entries, static_cast<int64_t>(value));
  return AddDropdown(label, index, detail::EnumNames<E>(), [entries, onChanged](int i) {
    if (i >= 0 && i < static_cast<int>(entries.size()) && onChanged) onChanged(static_cast<E>(entries[static_cast<size_t>(i)].value));
  });
}

template <engine::HasEnumTraits E>
DebugMenuRowPtr<SearchableDropdown> DebugMenuBuilder::AddEnumSearchableDropdown(const std::string& label, E value,
                                                                                std::function<void(E)> onChanged) {
  const auto entries = engine::EnumEntries<E>();
  const int index = engine::EnumIndexOf(entries, static_cast<int64_t>(value));
  return AddSearchableDropdown(label, index, detail::EnumNames<E>(), [entries, onChanged](int i) {
    if (i >= 0 && i < static_cast<int>(entries.size()) && onChanged) onChanged(static_cast<E>(entries[static_cast<size_t>(i)].value));
  });
}

}  // namespace game::debugconsole
