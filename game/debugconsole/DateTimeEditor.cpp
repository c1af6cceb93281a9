/*
 * Edits a date and time through six spinners, ordered year, month, day, hour, minute, second, and
 * a switch between UTC and local time. SetValue spreads a value over the spinners and the label;
 * Apply builds a new value from the spinners and hands it back to SetValue, so all three agree. An
 * empty value displays the current time without storing it. A missing spinner, switch or label
 * throws, while a missing apply button only leaves out the click subscription.
 */
#include "game/debugconsole/DateTimeEditor.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Reflector.h"
#include "engine/rx/Sources.h"
#include "engine/ui/UiObservables.h"

namespace game::debugconsole {

void DateTimeEditor::Reflect(engine::Reflector& r) {
  Selectable::Reflect(r);
  r.Field("m_spinners", m_spinners);
  r.Field("m_utcSwitch", m_utcSwitch);
  r.Field("m_label", m_label);
  r.Field("m_applyButton", m_applyButton);
}

// An index out of range and an empty slot both throw, so callers can use the reference without a
// check.
NumberSpinner& DateTimeEditor::Spinner(size_t index) const {
  if (index >= m_spinners.size() || !m_spinners[index]) {
    throw engine::NullReferenceException("DateTimeEditor needs six spinners");
  }
  return *m_spinners[index].Get();
}

bool DateTimeEditor::IsUtc() const {
  if (!m_utcSwitch) throw engine::NullReferenceException("DateTimeEditor needs its UTC switch");
  return m_utcSwitch->IsOn();
}

void DateTimeEditor::Start() {
  Selectable::Start();
  // Clears any value set earlier, and throws here if one of the six spinners is missing, before
  // anything is subscribed.
  SetValue(std::nullopt);
  engine::Ref<DateTimeEditor> self(this);
  if (engine::ui::Button* apply = m_applyButton.Get()) {
    engine::rx::AddTo(engine::ui::OnClickAsObservable(*apply).Subscribe([self](const engine::rx::Unit&) {
      if (self) self->Apply();
    }),
                      this);
  }
  engine::Ref<NumberSpinner> month(&Spinner(1));
  engine::Ref<NumberSpinner> day(&Spinner(2));
  engine::Ref<NumberSpinner> year(&Spinner(0));
  auto watch = engine::rx::ObserveEveryValueChanged<int>(month.Get(), [month] { return month ? month->Value() : 1; });
  engine::rx::AddTo(watch.Subscribe([day, year](const int& m) {
    // The year is read when the month changes: February gives a maximum of 29 with 2024 and 28
    // with 2023.
    if (!day || !year) return;
    // The number of days of that month (the day one hour before the first of the next month).
    if (m >= 1 && m <= 12) day->SetMax(DebugDateTime::DaysInMonth(year->Value(), m));
  }),
                    this);
}

void DateTimeEditor::SetValue(std::optional<DebugDateTime> value) {
  m_value = value;
  const DebugDateTime shown = value ? *value : DebugDateTime::UtcNow();
  // Shows the same instant in the zone the switch selects, while m_value keeps the value as it was
  // given.
  const DebugDateTime d = IsUtc() ? shown.ToUniversalTime() : shown.ToLocalTime();
  const int fields[6] = {d.year, d.month, d.day, d.hour, d.minute, d.second};
  for (size_t i = 0; i < 6; ++i) Spinner(i).SetValue(fields[i]);
  UpdateLabel();
}

void DateTimeEditor::Apply() {
  // The switch decides what the digits mean: 12:00 becomes noon UTC when it is on and noon local
  // time when it is off.
  const DebugDateTime d =
      DebugDateTime::Make(Spinner(0).Value(), Spinner(1).Value(), Spinner(2).Value(), Spinner(3).Value(),
                          Spinner(4).Value(), Spinner(5).Value(), IsUtc() ? DateTimeKind::Utc : DateTimeKind::Local);
  SetValue(d);
}

void DateTimeEditor::UpdateLabel() {
  if (!m_label) throw engine::NullReferenceException("DateTimeEditor needs its label");
  DebugDateTime d = m_value ? *m_value : DebugDateTime::UtcNow();
  if (!IsUtc()) d = d.ToLocalTime();
  m_label->SetText(d.ToString());
}

}  // namespace game::debugconsole
