#pragma once
// SearchableDropdown: a search box over a long option list. One second after the last keystroke the
// dropdown shows the options containing any of the typed words (ordinal, ignoring case), those with
// more words first, at most 99; no match shows the no-match object and leaves the list; a single match
// fills the search box with it. Chosen reports the index in the full list of a search text that equals
// an option exactly. Choosing from the dropdown's list puts that option's text in the search box.
//
// SearchableDropdownOpener: a click inside its area shows every option (sorted by the typed words).

#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace game::debugconsole {

class SearchableDropdown final : public engine::MonoBehaviour {
 public:
  static constexpr const char* WordSeparator = " ";
  static constexpr int MaxShown = 99;

  std::string_view TypeName() const override { return "SearchableDropdown"; }
  void Reflect(engine::Reflector& r) override;

  void SetOptions(const std::vector<std::string>& options);
  const std::vector<std::string>& Options() const noexcept { return m_options; }
  // Throws ArgumentOutOfRangeException outside the options (nothing for an empty list).
  void SetIndex(int index);
  void SetText(const std::string& text);
  // Indices (in the full list) of search texts equal to an option: the text now, then every change.
  engine::rx::Observable<int> Chosen();
  // The same texts before they are mapped to an index.
  engine::rx::Observable<std::string> MatchingText();
  void UpdateList(bool showAll);

  engine::Ref<engine::ui::InputField> m_inputField;
  engine::Ref<engine::ui::Dropdown> m_dropdown;
  engine::Ref<engine::GameObject> m_noMatch;

 protected:
  // Subscribes before a caller sets the options, so the dropdown's first value (of no options)
  // chooses nothing and a chosen text set later stays.
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnTyped(const std::string& text);
  void OnListChoice(int value);
  void ShowNoMatch(bool show);

  std::vector<std::string> m_options;
  bool m_suppressNextChange = false;
  engine::rx::DisposablePtr m_pendingUpdate;
};

class SearchableDropdownOpener final : public engine::MonoBehaviour,
                                       public engine::ui::IPointerClickHandler,
                                       public engine::ui::ISelectHandler {
 public:
  std::string_view TypeName() const override { return "SearchableDropdownOpener"; }
  void Reflect(engine::Reflector& r) override;
  void OnPointerClick(engine::ui::PointerEventData& eventData) override { Open(eventData); }
  // A selection acts only when it carries pointer data.
  void OnSelect(engine::ui::BaseEventData& eventData) override {
    if (auto* pointer = dynamic_cast<engine::ui::PointerEventData*>(&eventData)) Open(*pointer);
  }

  engine::Ref<SearchableDropdown> m_dropdown;
  engine::Ref<engine::ui::RectTransform> m_area;

 private:
  void Open(engine::ui::PointerEventData& eventData);
};

}  // namespace game::debugconsole
