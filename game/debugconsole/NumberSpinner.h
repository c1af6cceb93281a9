#pragma once
// NumberSpinner: an integer shown in a label with an increase and a decrease control. A pointer press
// on either steps once at once, then, while held, again 15 frames after the first step and every
// second frame after that; the hold ends when the pointer is released (the left mouse button going up,
// or with touches the first touch ending). Stepping past Max wraps to Min and below Min to Max.
// The label format is chosen at start-up: two digits when Max is below 100, four otherwise.

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"

namespace game::debugconsole {

class NumberSpinner final : public engine::MonoBehaviour {
 public:
  std::string_view TypeName() const override { return "NumberSpinner"; }
  void Reflect(engine::Reflector& r) override;

  int Min() const noexcept { return m_min; }
  // Raises Value to the new minimum when it is below.
  void SetMin(int value);
  int Max() const noexcept { return m_max; }
  // Lowers Value to the new maximum when it is above.
  void SetMax(int value);
  int Value() const noexcept { return m_value; }
  // Stores the value without a range test.
  void SetValue(int value);

  // A press on the increase (+1) or decrease (-1) control.
  void BeginHold(int direction);
  bool IsHolding() const noexcept { return m_holdDirection != 0; }
  const std::string& Format() const noexcept { return m_format; }

  engine::Ref<engine::ui::EventTrigger> m_increaseButton;
  engine::Ref<engine::ui::Text> m_label;
  engine::Ref<engine::ui::EventTrigger> m_decreaseButton;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Refresh();
  void Step(int direction);
  static bool PointerReleased();

  int m_min = 0;
  int m_max = 99;
  int m_value = 0;
  std::string m_format = "{}";
  int m_holdStartFrame = 0;
  int m_holdDirection = 0;
};

}  // namespace game::debugconsole
