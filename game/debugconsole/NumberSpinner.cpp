/*
 * Steps an integer while a pointer is held on one of two controls and shows it in a label. The
 * press listeners only record a direction through BeginHold; Update makes the first step, times
 * the repeats by frame count and ends the hold. A direction of 0 means no hold, and a start frame
 * of 0 means the first step is still due.
 */
#include "game/debugconsole/NumberSpinner.h"

#include <fmt/format.h>

#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace game::debugconsole {

void NumberSpinner::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_increaseButton", m_increaseButton);
  r.Field("m_label", m_label);
  r.Field("m_decreaseButton", m_decreaseButton);
  r.Field("m_min", m_min);
  r.Field("m_max", m_max);
  r.Field("m_value", m_value);
}

void NumberSpinner::Start() {
  // Chosen once, so a later SetMax leaves the width alone: 5 shows as "05" or as "0005".
  m_format = m_max < 100 ? "{:02}" : "{:04}";
  Refresh();
  engine::Ref<NumberSpinner> self(this);
  if (engine::ui::EventTrigger* up = m_increaseButton.Get()) {
    up->On(engine::ui::EventTriggerType::PointerDown).AddListener([self](engine::ui::BaseEventData&) {
      if (self) self->BeginHold(+1);
    });
  }
  if (engine::ui::EventTrigger* down = m_decreaseButton.Get()) {
    down->On(engine::ui::EventTriggerType::PointerDown).AddListener([self](engine::ui::BaseEventData&) {
      if (self) self->BeginHold(-1);
    });
  }
}

void NumberSpinner::SetMin(int value) {
  m_min = value;
  if (m_value < m_min) {
    m_value = m_min;
    Refresh();
  }
}

void NumberSpinner::SetMax(int value) {
  m_max = value;
  if (m_value > m_max) {
    m_value = m_max;
    Refresh();
  }
}

void NumberSpinner::SetValue(int value) {
  // Step copes with a value above Max: with Max 99, stepping up from 150 gives Min.
  m_value = value;
  Refresh();
}

void NumberSpinner::Refresh() {
  if (engine::ui::Text* label = m_label.Get()) label->SetText(fmt::format(fmt::runtime(m_format), m_value));
}

void NumberSpinner::BeginHold(int direction) {
  m_holdDirection = direction;
  m_holdStartFrame = 0;
}

bool NumberSpinner::PointerReleased() {
  if (engine::Input::TouchCount() == 0) return engine::Input::GetMouseButtonUp(0);
  return engine::Input::GetTouch(0).phase == engine::TouchPhase::Ended;
}

void NumberSpinner::Update() {
  if (m_holdDirection == 0) return;
  if (PointerReleased()) {
    m_holdDirection = 0;
    m_holdStartFrame = 0;
    return;
  }
  const int frame = engine::Time::FrameCount();
  if (m_holdStartFrame == 0) {
    m_holdStartFrame = frame;
    Step(m_holdDirection);
    return;
  }
  const int n = frame - m_holdStartFrame - 15;
  // If the first step fell on frame 100, frame 115 gives n = 0 and steps, 116 does not, and 117
  // does. The n >= 0 test is needed because negative even numbers, such as -14 on frame 101, also
  // leave remainder 0.
  if (n >= 0 && n % 2 == 0) Step(m_holdDirection);
}

void NumberSpinner::Step(int direction) {
  if (direction > 0) m_value = m_value < m_max ? m_value + 1 : m_min;
  else m_value = m_value > m_min ? m_value - 1 : m_max;
  Refresh();
}

}  // namespace game::debugconsole
