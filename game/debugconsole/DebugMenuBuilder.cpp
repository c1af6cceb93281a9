/*
 * Turns Add* calls into rows: AddRow instantiates a prefab in the current container, and the Add*
 * method then binds the control's streams to the callback and hands them to Finish. Ending a row's
 * main stream runs RemovalOf, so disposing the handle and destroying the row object both lead to
 * RemoveItem. Removal hides objects at once and lists them in m_removedRows, because destruction
 * takes effect later and the relinking and counting code must skip them meanwhile. Emptied
 * containers wait in m_pendingCleanup for Update. Selection walks the links that RelinkItems lays
 * between items, while m_items keeps the order of adding.
 */
#include "game/debugconsole/DebugMenuBuilder.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/rx/Sources.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiObservables.h"

namespace game::debugconsole {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::rx::DisposablePtr;
using engine::rx::Unit;

// [SECTION] Fields and start-up

void DebugMenuBuilder::Reflect(engine::Reflector& r) {
  // The list below covers the scene fields. Run-time state such as m_current, m_items and
  // m_started stays out, as it is rebuilt by ResetToRoot and the Add* calls.
  MonoBehaviour::Reflect(r);
  r.Field("m_root", m_root);
  r.Field("m_linePrefab", m_linePrefab);
  r.Field("m_groupPrefab", m_groupPrefab);
  r.Field("m_sliderPrefab", m_sliderPrefab);
  r.Field("m_buttonPrefab", m_buttonPrefab);
  r.Field("m_togglePrefab", m_togglePrefab);
  r.Field("m_inputFieldPrefab", m_inputFieldPrefab);
  r.Field("m_dropdownPrefab", m_dropdownPrefab);
  r.Field("m_switchPrefab", m_switchPrefab);
  r.Field("m_dateTimePrefab", m_dateTimePrefab);
  r.Field("m_labelPrefab", m_labelPrefab);
  r.Field("m_searchableDropdownPrefab", m_searchableDropdownPrefab);
  r.Field("m_scrollbar", m_scrollbar);
}

void DebugMenuBuilder::Awake() {
  // Rows may be added before Awake runs. Resetting again here would then throw m_current back to
  // the root in the middle of a group.
  if (!m_started) ResetToRoot();
}

// Makes the root the current container. BeginGroup, BeginLine and AddRow call it on first use, so
// the menu can be filled without waiting for Awake.
void DebugMenuBuilder::ResetToRoot() {
  m_started = true;
  m_current = m_root;
  if (Transform* root = m_root.Get()) {
    if (auto* layout = root->GetGameObject()->GetComponent<engine::ui::VerticalLayoutGroup>()) layout->SetChildControlHeight(true);
  }
}

void DebugMenuBuilder::Update() { CleanUpEmptyContainers(); }

// Formats with two decimals, then strips from the right: 1.50 becomes "1.5" and 2.00 becomes "2".
std::string DebugMenuBuilder::SliderLabel(const std::string& label, float value) {
  // At most two decimals, without trailing zeros.
  std::string number = fmt::format("{:.2f}", value);
  // The test for a point keeps the zeros of whole numbers: 100.00 loses ".00" and stops at "100"
  // instead of shrinking to "1".
  while (number.find('.') != std::string::npos && (number.back() == '0' || number.back() == '.')) {
    const bool dot = number.back() == '.';
    number.pop_back();
    if (dot) break;
  }
  // A small negative value rounds to "-0.00" and is stripped to "-0"; -0.004 therefore shows as
  // "0".
  if (number == "-0") number = "0";
  return label + ": " + number;
}

// [SECTION] Containers

Transform* DebugMenuBuilder::FindChild(const std::string& name, Transform* container) {
  // An empty name matches nothing, so BeginLine("") and BeginGroup("") make a new container on
  // each call instead of reopening an unnamed one.
  if (name.empty() || !container) return nullptr;
  for (int i = 0; i < container->ChildCount(); ++i) {
    Transform* child = container->GetChild(i);
    if (child->GetGameObject()->Name() == name) return child;
  }
  return nullptr;
}

// Makes the group current, so later rows and containers go inside it until EndGroup. Only direct
// children of the current container are searched, so the same title under two parents gives two
// groups.
DebugMenuItem* DebugMenuBuilder::BeginGroup(const std::string& title) {
  if (!m_started) ResetToRoot();
  if (Transform* existing = FindChild(title, m_current.Get())) {
    m_current = existing;
    return existing->GetGameObject()->GetComponent<DebugMenuItem>();
  }
  // Checked after the search, so reopening an existing group works without a prefab.
  if (!m_groupPrefab) throw engine::NullReferenceException("DebugMenuBuilder has no group prefab");
  GameObject* group = engine::Instantiate(m_groupPrefab.Get(), m_current.Get(), false);
  if (!title.empty()) group->SetName(title);
  if (auto* item = group->GetComponent<DebugMenuItem>()) item->SetLabel(title);
  if (auto* layout = group->GetComponent<engine::ui::VerticalLayoutGroup>()) layout->SetChildControlHeight(true);
  group->SetActive(true);
  m_current = group->GetTransform();
  // Folding flips each direct child that carries a DebugMenuItem and leaves other children, which
  // have no item, as they are. Each child is flipped from its own state, so a hidden one appears
  // while a shown one disappears.
  if (auto* fold = group->GetComponent<engine::ui::Button>()) {
    Ref<Transform> groupTransform(group->GetTransform());
    // AddTo ties the subscription to the group object, so the click handler ends together with the
    // group.
    engine::rx::AddTo(engine::ui::OnClickAsObservable(*fold).Subscribe([groupTransform](const Unit&) {
      Transform* t = groupTransform.Get();
      if (!t) return;
      for (int i = 0; i < t->ChildCount(); ++i) {
        GameObject* child = t->GetChild(i)->GetGameObject();
        if (child->GetComponent<DebugMenuItem>()) child->SetActive(!child->ActiveSelf());
      }
    }),
                      group);
  }
  return group->GetComponent<DebugMenuItem>();
}

// Opens a line by name or makes one, and leaves it current. Rows added before the matching
// EndGroup share this line, because AddRow sees its horizontal layout.
DebugMenuItem* DebugMenuBuilder::BeginLine(const std::string& name) {
  if (!m_started) ResetToRoot();
  Transform* line = FindChild(name, m_current.Get());
  if (!line) {
    if (!m_linePrefab) throw engine::NullReferenceException("DebugMenuBuilder has no line prefab");
    GameObject* made = engine::Instantiate(m_linePrefab.Get(), m_current.Get(), false);
    if (!name.empty()) made->SetName(name);
    made->SetActive(true);
    line = made->GetTransform();
  }
  m_current = line;
  return line->GetGameObject()->GetComponent<DebugMenuItem>();
}

void DebugMenuBuilder::EndGroup() {
  // Steps to the parent whatever the current container is, so each call must pair with one
  // BeginGroup or BeginLine.
  if (Transform* current = m_current.Get()) m_current = current->Parent();
}

// [SECTION] Rows

template <class T>
GameObject* DebugMenuBuilder::GetRowPrefab() const {
  // The control type picks the prefab at compile time. A type not listed yields null, just like an
  // unassigned prefab, and AddRow then returns an empty pair.
  if constexpr (std::is_same_v<T, engine::ui::Slider>) return m_sliderPrefab.Get();
  else if constexpr (std::is_same_v<T, engine::ui::Button>) return m_buttonPrefab.Get();
  else if constexpr (std::is_same_v<T, engine::ui::Toggle>) return m_togglePrefab.Get();
  else if constexpr (std::is_same_v<T, engine::ui::InputField>) return m_inputFieldPrefab.Get();
  else if constexpr (std::is_same_v<T, engine::ui::Dropdown>) return m_dropdownPrefab.Get();
  else if constexpr (std::is_same_v<T, DebugToggleSwitch>) return m_switchPrefab.Get();
  else if constexpr (std::is_same_v<T, DateTimeEditor>) return m_dateTimePrefab.Get();
  else if constexpr (std::is_same_v<T, engine::ui::Text>) return m_labelPrefab.Get();
  else if constexpr (std::is_same_v<T, SearchableDropdown>) return m_searchableDropdownPrefab.Get();
  else return nullptr;
}

// Creates one row and returns its item and control. The control is null when the prefab is unset
// or lacks a T. A non-null control guarantees a non-null item, because a missing item throws
// first; callers rely on this and check only the control.
template <class T>
DebugMenuBuilder::AddedRow<T> DebugMenuBuilder::AddRow(const std::string& label) {
  if (!m_started) ResetToRoot();
  GameObject* prefab = GetRowPrefab<T>();
  if (!prefab) return {};
  bool openedLine = false;
  Transform* current = m_current.Get();
  // A horizontal layout marks the current container as a line. Under the root or a group a private
  // line is opened first, so m_current has changed by the time the row is instantiated.
  if (!current || !current->GetGameObject()->GetComponent<engine::ui::HorizontalLayoutGroup>()) {
    BeginLine("");
    openedLine = true;
  }
  GameObject* row = engine::Instantiate(prefab, m_current.Get(), false);
  row->SetActive(true);
  auto* item = row->GetComponent<DebugMenuItem>();
  SetLabel(item, label);
  if (!item) throw engine::NullReferenceException("A console row prefab needs a DebugMenuItem on its root");
  m_items.emplace_back(item);
  // Must follow the instantiation, since the links are read from the object tree and the new row
  // has to be in it.
  RelinkItems();
  // Only a line opened by this call is closed here. One opened by the caller through BeginLine
  // stays current, so that its next rows land beside this one.
  if (openedLine && m_current && m_current->GetGameObject()->GetComponent<DebugMenuItem>()) EndGroup();
  return {item, row->GetComponent<T>()};
}

// Puts the subscriptions into one composite shared by the row object and the returned handle.
// Whichever ends first disposes them all, which sets off the removal action attached to one of
// them.
template <class T>
DebugMenuRowPtr<T> DebugMenuBuilder::Finish(T* control, std::vector<DisposablePtr> subscriptions) {
  auto all = std::make_shared<engine::rx::CompositeDisposable>();
  for (auto& s : subscriptions) all->Add(std::move(s));
  engine::rx::AddTo(all, control->GetGameObject());
  return std::make_shared<DebugMenuRow<T>>(control, all);
}

// The action may run after the builder or the item is destroyed, or after RemoveItem has already
// handled the row; the last case finds no entry and does nothing.
std::function<void()> DebugMenuBuilder::RemovalOf(DebugMenuItem* item) {
  Ref<DebugMenuBuilder> self(this);
  Ref<DebugMenuItem> kept(item);
  return [self, kept] {
    // Raw() still gives the pointer of a destroyed item, which RemoveItem needs to find and erase
    // the entry in m_items. Get() would lose it.
    if (DebugMenuBuilder* builder = self.Raw(); builder && !builder->IsDestroyed()) builder->RemoveItem(kept.Raw());
  };
}

namespace {
// Turns the null control of a failed AddRow into an exception naming the kind of row, before the
// caller touches control or item.
template <class T>
T* Required(T* control, const char* kind) {
  if (!control) throw engine::NullReferenceException(std::string("The console menu has no ") + kind + " row prefab");
  return control;
}
}  // namespace

DebugMenuRowPtr<engine::ui::Button> DebugMenuBuilder::AddButton(const std::string& label, std::function<void()> onClick) {
  auto row = AddRow<engine::ui::Button>(label);
  engine::ui::Button* button = Required(row.control, "button");
  // Mouse clicks and submits from the menu's navigation become one stream, so both reach the same
  // callback and a single Finally covers the removal.
  auto clicks = engine::rx::Merge(engine::ui::OnClickAsObservable(*button), row.item->Submitted()).Finally(RemovalOf(row.item));
  return Finish(button, {clicks.Subscribe([onClick](const Unit&) {
                  if (onClick) onClick();
                })});
}

// The parameters are taken by value because they must live in the coroutine's frame across the
// await; references to the click handler's captures could dangle once the row is gone.
engine::Task<> DebugMenuBuilder::RunAsyncButton(Ref<engine::ui::Button> button,
                                                std::function<engine::Task<>(engine::CancellationToken)> action) {
  if (!button) co_return;
  button->SetInteractable(false);
  // Fetched before the await, while the button is known to exist.
  const engine::CancellationToken token = button->GetCancellationTokenOnDestroy();
  try {
    co_await action(token);
  } catch (...) {
    // The button may have been destroyed during the await, so the Ref is tested again. The
    // exception is then rethrown so that the task still ends as failed.
    if (button) button->SetInteractable(true);
    throw;
  }
  if (button) button->SetInteractable(true);
}

DebugMenuRowPtr<engine::ui::Button> DebugMenuBuilder::AddAsyncButton(
    const std::string& label, std::function<engine::Task<>(engine::CancellationToken)> action) {
  auto row = AddRow<engine::ui::Button>(label);
  engine::ui::Button* button = Required(row.control, "button");
  Ref<engine::ui::Button> ref(button);
  auto clicks = engine::rx::Merge(engine::ui::OnClickAsObservable(*button), row.item->Submitted()).Finally(RemovalOf(row.item));
  return Finish(button, {clicks.Subscribe([ref, action](const Unit&) {
                  if (action) RunAsyncButton(ref, action).Forget();
                })});
}

DebugMenuRowPtr<engine::ui::Button> DebugMenuBuilder::AddButtonAsync(const std::string& label,
                                                                     std::function<engine::Task<>()> action) {
  // The wrapper drops the token, so this action gets no signal when the button goes away. Work
  // that must stop with the button belongs in AddAsyncButton.
  return AddAsyncButton(label, [action](engine::CancellationToken) { return action(); });
}

DebugMenuRowPtr<engine::ui::Slider> DebugMenuBuilder::AddSlider(const std::string& label, float value, float min,
                                                                float max, bool wholeNumbers,
                                                                std::function<void(float)> onChanged) {
  auto row = AddRow<engine::ui::Slider>(label);
  engine::ui::Slider* slider = Required(row.control, "slider");
  // Needs min <= max, as std::clamp has no defined result otherwise. With a range of 0 to 10, a
  // value of 12 starts at 10.
  const float clamped = std::clamp(value, min, max);
  // The start value has to be written into the label here, because the change stream below skips
  // its first report.
  row.item->SetLabel(SliderLabel(label, clamped));
  slider->SetMinValue(min);
  slider->SetMaxValue(max);
  slider->SetWholeNumbers(wholeNumbers);
  slider->SetValue(clamped);
  Ref<DebugMenuItem> item(row.item);
  Ref<engine::ui::Slider> ref(slider);
  // The stream reports the current value on subscribing. Skip(1) drops that, so onChanged hears
  // only real changes.
  auto changes = engine::ui::OnValueChangedAsObservable(*slider).Skip(1).Finally(RemovalOf(row.item));
  auto moves = row.item->HorizontalMoved().Subscribe([ref](const float& x) {
    engine::ui::Slider* s = ref.Get();
    if (!s || x == 0.0f) return;
    // Only the sign of x counts, not its size: x = 0.3 moves a fractional slider from 2.5 to 2.6
    // and a whole-number one from 2 to 3. SetValue then feeds the change stream, which updates the
    // label and calls onChanged.
    const float step = s->WholeNumbers() ? 1.0f : 0.1f;
    s->SetValue(s->Value() + (x > 0.0f ? step : -step));
  });
  return Finish(slider, {changes.Subscribe([item, label, onChanged](const float& v) {
                           if (DebugMenuItem* i = item.Get()) i->SetLabel(SliderLabel(label, v));
                           if (onChanged) onChanged(v);
                         }),
                         moves});
}

// Bundles the callback, submit and horizontal bindings of a dropdown. The removal action sits on
// the value stream alone, so disposing the bundle removes the row once.
DisposablePtr DebugMenuBuilder::BindDropdown(engine::ui::Dropdown& dropdown, DebugMenuItem& item,
                                             std::function<void(int)> onChanged) {
  Ref<engine::ui::Dropdown> ref(&dropdown);
  auto values = engine::ui::OnValueChangedAsObservable(dropdown).Finally(RemovalOf(&item)).Subscribe([onChanged](const int& i) {
    if (onChanged) onChanged(i);
  });
  auto submits = item.Submitted().Subscribe([ref](const Unit&) {
    engine::ui::Dropdown* d = ref.Get();
    if (!d) return;
    const int count = static_cast<int>(d->Options().size());
    // Submitting steps forward and wraps: with three options, index 2 goes back to 0. An empty
    // list also gives 0.
    d->SetValue(d->Value() + 1 >= count ? 0 : d->Value() + 1);
  });
  auto moves = item.HorizontalMoved().Subscribe([ref](const float& x) {
    engine::ui::Dropdown* d = ref.Get();
    if (!d || x == 0.0f) return;
    // Unlike a submit, this does not wrap; the neighbouring index is passed to SetValue as it is.
    d->SetValue(d->Value() + (x > 0.0f ? 1 : -1));
  });
  auto all = std::make_shared<engine::rx::CompositeDisposable>();
  all->Add(values);
  all->Add(submits);
  all->Add(moves);
  return all;
}

DebugMenuRowPtr<engine::ui::Dropdown> DebugMenuBuilder::AddDropdown(const std::string& label, int index,
                                                                    const std::vector<std::string>& options,
                                                                    std::function<void(int)> onChanged) {
  auto row = AddRow<engine::ui::Dropdown>(label);
  engine::ui::Dropdown* dropdown = Required(row.control, "dropdown");
  const int count = static_cast<int>(options.size());
  // The order of the two tests matters. With three options, 5 becomes 2 and -4 becomes 0; with
  // none, 0 exceeds count - 1 and ends as -1. Swapped, an empty list would give 0.
  if (index < 0) index = 0;
  if (index > count - 1) index = count - 1;
  // Options left in the prefab are cleared first. The index is set once the new options exist and
  // before BindDropdown subscribes, so the first callback carries the start index.
  dropdown->ClearOptions();
  dropdown->AddOptions(options);
  dropdown->SetValue(index);
  return Finish(dropdown, {BindDropdown(*dropdown, *row.item, std::move(onChanged))});
}

// Binds just the callback. There is no Skip here, so the first report reaches onChanged too, and
// no removal action, so disposing the result leaves the row in place.
DisposablePtr DebugMenuBuilder::BindSearchable(SearchableDropdown& widget, std::function<void(int)> onChanged) {
  return widget.Chosen().Subscribe([onChanged](const int& i) {
    if (onChanged) onChanged(i);
  });
}

DebugMenuRowPtr<SearchableDropdown> DebugMenuBuilder::AddSearchableDropdown(const std::string& label, int index,
                                                                            const std::vector<std::string>& options,
                                                                            std::function<void(int)> onChanged) {
  auto row = AddRow<SearchableDropdown>(label);
  SearchableDropdown* widget = Required(row.control, "searchable dropdown");
  widget->SetOptions(options);
  // For an empty list the index is ignored, whatever its value.
  if (!options.empty()) widget->SetIndex(index);
  // Chosen reports the current text at once; a chosen text set here is not a choice.
  auto chosen = widget->Chosen().Skip(1).Finally(RemovalOf(row.item)).Subscribe([onChanged](const int& i) {
    if (onChanged) onChanged(i);
  });
  return Finish(widget, {chosen});
}

DebugMenuRowPtr<engine::ui::Toggle> DebugMenuBuilder::AddToggle(const std::string& label, bool isOn,
                                                                std::function<void(bool)> onChanged) {
  auto row = AddRow<engine::ui::Toggle>(label);
  engine::ui::Toggle* toggle = Required(row.control, "toggle");
  // Set before subscribing, so the first callback reports isOn and not the prefab's state.
  toggle->SetIsOn(isOn);
  Ref<engine::ui::Toggle> ref(toggle);
  auto submits = row.item->Submitted().Subscribe([ref](const Unit&) {
    // Flips the control and leaves the callback to the value stream, so a submit and a click take
    // the same path.
    if (engine::ui::Toggle* t = ref.Get()) t->SetIsOn(!t->IsOn());
  });
  auto values = engine::ui::OnValueChangedAsObservable(*toggle).Finally(RemovalOf(row.item)).Subscribe([onChanged](const bool& b) {
    if (onChanged) onChanged(b);
  });
  return Finish(toggle, {submits, values});
}

DebugMenuRowPtr<engine::ui::InputField> DebugMenuBuilder::AddInputField(const std::string& label,
                                                                        std::function<void(const std::string&)> onChanged,
                                                                        const std::string& initialText,
                                                                        engine::ui::TouchScreenKeyboardType keyboardType) {
  auto row = AddRow<engine::ui::InputField>(label);
  engine::ui::InputField* field = Required(row.control, "input field");
  field->SetText(initialText);
  field->SetKeyboardType(keyboardType);
  Ref<engine::ui::InputField> ref(field);
  auto submits = row.item->Submitted().Subscribe([ref](const Unit&) {
    // A submit moves the focus into the field and does not touch the text; the callback comes from
    // the value stream.
    if (engine::ui::InputField* f = ref.Get()) f->Select();
  });
  auto values = engine::ui::OnValueChangedAsObservable(*field).Finally(RemovalOf(row.item)).Subscribe(
      [onChanged](const std::string& t) {
        if (onChanged) onChanged(t);
      });
  return Finish(field, {submits, values});
}

DebugMenuRowPtr<DebugToggleSwitch> DebugMenuBuilder::AddSwitch(const std::string& offText, const std::string& onText,
                                                               bool isOn, std::function<void(bool)> onChanged) {
  // The row's label joins both texts, so "Day" and "Night" give "Day / Night".
  auto row = AddRow<DebugToggleSwitch>(offText + SwitchSeparator + onText);
  DebugToggleSwitch* toggle = Required(row.control, "switch");
  toggle->SetOffText(offText);
  toggle->SetOnText(onText);
  toggle->SetIsOn(isOn);
  Ref<DebugToggleSwitch> ref(toggle);
  auto submits = row.item->Submitted().Subscribe([ref](const Unit&) {
    if (DebugToggleSwitch* t = ref.Get()) t->Toggle();
  });
  auto values = toggle->OnValueChangedAsObservable().Finally(RemovalOf(row.item)).Subscribe([onChanged](const bool& b) {
    if (onChanged) onChanged(b);
  });
  return Finish(toggle, {submits, values});
}

DebugMenuRowPtr<DateTimeEditor> DebugMenuBuilder::AddDateTime(
    std::function<void(const std::optional<DebugDateTime>&)> onChanged) {
  auto row = AddRow<DateTimeEditor>(DateTimeLabel);
  DateTimeEditor* editor = Required(row.control, "date-time");
  Ref<DateTimeEditor> ref(editor);
  // The editor's value is watched by comparison rather than through an event. The getter goes
  // through the Ref and yields nullopt once the editor is gone.
  auto values = engine::rx::ObserveEveryValueChanged<std::optional<DebugDateTime>>(
                    editor, [ref]() -> std::optional<DebugDateTime> { return ref ? ref->Value() : std::nullopt; })
                    .Finally(RemovalOf(row.item))
                    .Subscribe([onChanged](const std::optional<DebugDateTime>& v) {
                      if (onChanged) onChanged(v);
                    });
  return Finish(editor, {values});
}

DebugMenuRowPtr<engine::ui::Text> DebugMenuBuilder::AddLabel(const std::string& label) {
  auto row = AddRow<engine::ui::Text>(label);
  engine::ui::Text* text = Required(row.control, "label");
  // A label has no stream to carry a Finally, so the removal action itself becomes the disposable.
  return Finish(text, {engine::rx::MakeDisposable(RemovalOf(row.item))});
}

void DebugMenuBuilder::SetLabel(engine::Component* component, const std::string& label) {
  if (!component || component->IsDestroyed()) return;
  if (auto* item = component->GetComponent<DebugMenuItem>()) item->SetLabel(label);
}

// [SECTION] Removal and clean-up

void DebugMenuBuilder::Remove(engine::Component* control) {
  if (!control || control->IsDestroyed()) return;
  // Works for a row's control because AddRow takes item and control from the same object.
  RemoveItem(control->GetComponent<DebugMenuItem>());
}

// Takes a row out in one call, though its object lives on until the engine destroys it. An item
// not in m_items is ignored, which makes the second call, from the row's own stream ending,
// harmless.
void DebugMenuBuilder::RemoveItem(DebugMenuItem* item) {
  if (!item) return;
  for (auto it = m_items.begin(); it != m_items.end(); ++it) {
    if (it->Raw() != item) continue;
    // When the object is already destroyed only the list entry is left to erase; its parent can no
    // longer be asked for.
    if (!item->IsDestroyed()) {
      GameObject* row = item->GetGameObject();
      // Done while the row still has its parent, so the line it leaves can be checked at the next
      // pass.
      MarkForCleanup(row->GetTransform()->Parent());
      row->SetActive(false);
      // Until the object is really gone, this entry keeps CountItemChildren and RelinkItems from
      // counting or linking it.
      m_removedRows.emplace_back(row);
      engine::Object::Destroy(row);
    }
    m_items.erase(it);
    return;
  }
}

// The earliest added item that still exists, which need not be the topmost one on screen.
DebugMenuItem* DebugMenuBuilder::FirstItem() const {
  for (const auto& item : m_items) {
    if (item) return item.Get();
  }
  return nullptr;
}

void DebugMenuBuilder::MarkForCleanup(Transform* container) {
  // Refusing the root ends the upward chain of clean-ups, so the menu itself survives when its
  // last row goes.
  if (!container || container == m_root.Get()) return;
  for (const auto& pending : m_pendingCleanup) {
    if (pending.Raw() == container) return;
  }
  m_pendingCleanup.emplace_back(container);
}

int DebugMenuBuilder::CountItemChildren(Transform* container) const {
  if (!container) return 0;
  int count = 0;
  for (int i = 0; i < container->ChildCount(); ++i) {
    GameObject* child = container->GetChild(i)->GetGameObject();
    // Lines and groups that carry an item count like rows, so a group holding one such line is not
    // empty.
    if (child->IsDestroyed() || !child->GetComponent<DebugMenuItem>()) continue;
    const bool removed = std::any_of(m_removedRows.begin(), m_removedRows.end(),
                                     [child](const Ref<GameObject>& r) { return r.Raw() == child; });
    if (!removed) ++count;
  }
  return count;
}

void DebugMenuBuilder::CleanUpEmptyContainers() {
  // Comes before the early return so that the list shrinks even when no container is waiting.
  std::erase_if(m_removedRows, [](const Ref<GameObject>& r) { return !r; });
  if (m_pendingCleanup.empty()) return;
  std::vector<Ref<Transform>> pass;
  // Parents marked in the loop go into the fresh list and wait for the next pass; adding to the
  // vector being walked would invalidate the iteration. For a group with one line and one row, the
  // first pass destroys the line and the next one the group.
  pass.swap(m_pendingCleanup);
  for (const auto& ref : pass) {
    Transform* container = ref.Get();
    // A container that gained a new row since it was marked is kept.
    if (!container || CountItemChildren(container) > 0) continue;
    MarkForCleanup(container->Parent());
    GameObject* go = container->GetGameObject();
    go->SetActive(false);
    m_removedRows.emplace_back(go);
    engine::Object::Destroy(go);
  }
}

// [SECTION] Links and navigation

void DebugMenuBuilder::RelinkItems() {
  // Links the items in the order the object tree gives them, not the order of adding, so a row
  // added to a reopened group is joined to its neighbours there.
  Transform* root = m_root.Get();
  if (!root) return;
  DebugMenuItem* previous = nullptr;
  bool first = true;
  for (DebugMenuItem* item : root->GetGameObject()->GetComponentsInChildren<DebugMenuItem>(true)) {
    // Lines and groups may carry an item too, but their layout group shows them to be containers,
    // which the selection must pass over.
    if (item->GetGameObject()->GetComponent<engine::ui::LayoutGroup>()) continue;
    GameObject* go = item->GetGameObject();
    const bool removed = std::any_of(m_removedRows.begin(), m_removedRows.end(),
                                     [go](const Ref<GameObject>& r) { return r.Raw() == go; });
    if (removed) continue;  // still there until the end of its frame
    if (first) {
      item->SetPrevious(nullptr);
      first = false;
    } else {
      previous->SetNext(item);
      item->SetPrevious(previous);
    }
    previous = item;
  }
}

void DebugMenuBuilder::SelectNext() {
  // With nothing selected, or the selected item gone, the step is taken from FirstItem.
  DebugMenuItem* start = m_currentItem ? m_currentItem.Get() : FirstItem();
  if (!start) return;
  // Deselecting must come first: at the end of the chain target is start itself, and the reverse
  // order would leave it unselected.
  start->Deselect();
  DebugMenuItem* target = start->Next() ? start->Next() : start;
  target->Select();
  ScrollTo(target);
  m_currentItem = target;
}

void DebugMenuBuilder::SelectPrevious() {
  DebugMenuItem* start = m_currentItem ? m_currentItem.Get() : FirstItem();
  if (!start) return;
  start->Deselect();
  // At the head of the chain there is no previous item, so the selection stays and is only
  // refreshed.
  DebugMenuItem* target = start->Previous() ? start->Previous() : start;
  target->Select();
  ScrollTo(target);
  m_currentItem = target;
}

void DebugMenuBuilder::ClearSelection() {
  if (DebugMenuItem* current = m_currentItem.Get()) current->Deselect();
  // Cleared even if the item has been destroyed, so the next step starts from FirstItem.
  m_currentItem = nullptr;
}

void DebugMenuBuilder::SubmitCurrent() {
  if (DebugMenuItem* current = m_currentItem.Get()) current->Submit();
}

void DebugMenuBuilder::MoveHorizontal(float x) {
  if (DebugMenuItem* current = m_currentItem.Get()) current->MoveHorizontal(x);
}

// Places the bar by the item's height among all living rows. With rows from y = -300 to 100, an
// item at 0 gives 300 / 400 = 0.75.
void DebugMenuBuilder::ScrollTo(DebugMenuItem* item) {
  engine::ui::Scrollbar* bar = m_scrollbar.Get();
  if (!bar || !item) return;
  float lowest = 0.0f, highest = 0.0f;
  bool any = false;
  for (const auto& ref : m_items) {
    DebugMenuItem* i = ref.Get();
    if (!i) continue;
    const float y = i->GetTransform()->Position().y;
    // The first living item sets both bounds. Starting from 0 instead would stretch the range when
    // all rows lie above or below it.
    lowest = any ? std::min(lowest, y) : y;
    highest = any ? std::max(highest, y) : y;
    any = true;
  }
  // A single row, or rows all at one height, would make the division below 0 / 0.
  if (!any || lowest == highest) {
    bar->SetValue(0.0f);
    return;
  }
  const float y = item->GetTransform()->Position().y;
  // The clamp covers an item outside the measured range, since the links may lead to one that is
  // not in m_items.
  bar->SetValue(std::clamp((y - lowest) / (highest - lowest), 0.0f, 1.0f));
}

}  // namespace game::debugconsole
