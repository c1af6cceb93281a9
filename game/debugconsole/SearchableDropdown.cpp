/*
 * Filters a long option list by typed words and keeps a search box and a dropdown in step. Typing
 * goes through OnTyped, which restarts a timer, to UpdateList, which refills the dropdown. A
 * choice there travels back as text, because an index into the filtered list says nothing about
 * the full one; Chosen then looks that text up in m_options. m_suppressNextChange keeps text
 * written by a choice or by a caller from starting a search.
 */
#include "game/debugconsole/SearchableDropdown.h"

#include <algorithm>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/Reflector.h"
#include "engine/core/Text.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Sources.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiObservables.h"

namespace game::debugconsole {
namespace {

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  const std::string_view separator = SearchableDropdown::WordSeparator;
  size_t start = 0;
  // Yields at least one word: "red box" gives "red" and "box", and text without a separator comes
  // back whole.
  while (true) {
    const size_t at = text.find(separator, start);
    words.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return words;
    start = at + separator.size();
  }
}

}  // namespace

void SearchableDropdown::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_inputField", m_inputField);
  r.Field("m_dropdown", m_dropdown);
  r.Field("m_noMatch", m_noMatch);
}

void SearchableDropdown::Awake() {
  engine::Ref<SearchableDropdown> self(this);
  if (engine::ui::InputField* field = m_inputField.Get()) {
    engine::rx::AddTo(engine::ui::OnValueChangedAsObservable(*field).Subscribe([self](const std::string& t) {
      if (self) self->OnTyped(t);
    }),
                      this);
  }
  if (engine::ui::Dropdown* dropdown = m_dropdown.Get()) {
    engine::rx::AddTo(engine::ui::OnValueChangedAsObservable(*dropdown).Subscribe([self](const int& v) {
      if (self) self->OnListChoice(v);
    }),
                      this);
  }
}

void SearchableDropdown::OnDestroy() {
  // The member is emptied before Dispose runs, so anything reached from there finds no pending
  // update.
  if (m_pendingUpdate) std::exchange(m_pendingUpdate, nullptr)->Dispose();
}

void SearchableDropdown::ShowNoMatch(bool show) {
  if (engine::GameObject* noMatch = m_noMatch.Get()) noMatch->SetActive(show);
}

void SearchableDropdown::OnTyped(const std::string& text) {
  if (text.empty()) {
    ShowNoMatch(false);
    return;
  }
  // OnListChoice, SetIndex and SetText set this flag just before they write to the search box; one
  // non-empty change uses it up.
  if (m_suppressNextChange) {
    m_suppressNextChange = false;
    return;
  }
  // Dropping the earlier timer makes a burst of keystrokes end in one search, which reads the box
  // when the timer fires rather than the text passed here.
  if (m_pendingUpdate) m_pendingUpdate->Dispose();
  engine::Ref<SearchableDropdown> self(this);
  m_pendingUpdate = engine::rx::AddTo(engine::rx::Timer(1.0f).Subscribe([self](const long&) {
    if (self) self->UpdateList(false);
  }),
                                      this);
}

void SearchableDropdown::OnListChoice(int value) {
  engine::ui::Dropdown* dropdown = m_dropdown.Get();
  if (!dropdown) return;
  // These are the options now shown, which UpdateList may have filtered and reordered, so value
  // must not be used as an index into m_options.
  const auto& options = dropdown->Options();
  // A dropdown without options when the widget starts has nothing to choose.
  if (value < 0 || value >= static_cast<int>(options.size())) return;
  m_suppressNextChange = true;
  if (m_inputField) m_inputField->SetText(options[static_cast<size_t>(value)].m_Text);
}

void SearchableDropdown::UpdateList(bool showAll) {
  if (!m_inputField || !m_dropdown) return;
  const std::vector<std::string> words = SplitWords(m_inputField->GetText());
  std::vector<std::string> lowered;
  for (const auto& w : words) lowered.push_back(engine::Text::ToLowerAscii(w));
  // Points into m_options, so that list must stay unchanged while the candidates are in use.
  struct Candidate {
    const std::string* text;
    int count;
  };
  std::vector<Candidate> candidates;
  for (const std::string& option : m_options) {
    const std::string low = engine::Text::ToLowerAscii(option);
    int count = 0;
    // Counts the typed words found anywhere in the option: for "red box", "Red Box" scores 2,
    // "Blue Box" 1 and "Green" 0, so the first two are listed in that order and the third only
    // with showAll.
    for (const auto& w : lowered) count += low.find(w) != std::string::npos ? 1 : 0;
    if (showAll || count > 0) candidates.push_back({&option, count});
  }
  // A stable sort keeps options with equal counts in the order of the full list. Cutting to
  // MaxShown has to follow it, so that the weakest matches are the ones dropped.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.count > b.count; });
  if (candidates.size() > static_cast<size_t>(MaxShown)) candidates.resize(MaxShown);
  // Returns before the dropdown is cleared, so its previous options remain.
  if (candidates.empty()) {
    ShowNoMatch(true);
    return;
  }
  if (candidates.size() == 1) m_inputField->SetText(*candidates[0].text);
  ShowNoMatch(false);
  std::vector<std::string> shown;
  for (const auto& c : candidates) shown.push_back(*c.text);
  m_dropdown->ClearOptions();
  m_dropdown->AddOptions(shown);
  m_dropdown->RefreshShownValue();
  m_dropdown->Show();
}

engine::rx::Observable<std::string> SearchableDropdown::MatchingText() {
  engine::ui::InputField* field = m_inputField.Get();
  if (!field) throw engine::NullReferenceException("SearchableDropdown needs its input field");
  engine::Ref<SearchableDropdown> self(this);
  return engine::ui::OnValueChangedAsObservable(*field).Where([self](const std::string& t) {
    // Reads m_options at each change, so a subscription made earlier follows a later SetOptions.
    // The comparison is exact, unlike the search: "red box" does not pass for "Red Box".
    return self && std::find(self->m_options.begin(), self->m_options.end(), t) != self->m_options.end();
  });
}

engine::rx::Observable<int> SearchableDropdown::Chosen() {
  engine::Ref<SearchableDropdown> self(this);
  return MatchingText().Select([self](const std::string& t) {
    if (!self) return 0;
    // With duplicate options, the index of the first is reported.
    const auto it = std::find(self->m_options.begin(), self->m_options.end(), t);
    return static_cast<int>(it - self->m_options.begin());
  });
}

void SearchableDropdown::SetOptions(const std::vector<std::string>& options) {
  m_suppressNextChange = true;
  m_options = options;
  if (engine::ui::Dropdown* dropdown = m_dropdown.Get()) {
    dropdown->ClearOptions();
    dropdown->AddOptions(m_options);
    dropdown->RefreshShownValue();
  }
}

void SearchableDropdown::SetIndex(int index) {
  // Comes before the range test, so with no options any index is accepted and ignored.
  if (m_options.empty()) return;
  if (index < 0 || index >= static_cast<int>(m_options.size())) {
    throw engine::ArgumentOutOfRangeException("SearchableDropdown: no option " + std::to_string(index));
  }
  m_suppressNextChange = true;
  if (m_inputField) m_inputField->SetText(m_options[static_cast<size_t>(index)]);
  ShowNoMatch(false);
}

void SearchableDropdown::SetText(const std::string& text) {
  m_suppressNextChange = true;
  if (m_inputField) m_inputField->SetText(text);
  ShowNoMatch(false);
}

void SearchableDropdownOpener::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_dropdown", m_dropdown);
  r.Field("m_area", m_area);
}

void SearchableDropdownOpener::Open(engine::ui::PointerEventData& eventData) {
  engine::ui::RectTransform* area = m_area.Get();
  SearchableDropdown* dropdown = m_dropdown.Get();
  if (!area || !dropdown) return;
  if (!engine::ui::RectTransformUtility::RectangleContainsScreenPoint(*area, eventData.position)) return;
  // Passing true keeps options that match no word; the typed words still decide the order, and
  // MaxShown still limits the list.
  dropdown->UpdateList(true);
  // Marked as used only once the list has been updated; a click outside the area leaves the event
  // untouched.
  eventData.Use();
}

}  // namespace game::debugconsole
