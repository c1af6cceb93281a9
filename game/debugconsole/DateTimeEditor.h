#pragma once
// DateTimeEditor: six spinners (year, month, day, hour, minute, second), a UTC/local switch (on: UTC)
// and an apply button. Apply takes the spinners' date in the switch's kind as Value; SetValue shows a
// date (the current UTC time for none) on the spinners, converted to the switch's kind. The day
// spinner's maximum follows the month spinner (checked once per frame). Spinner values that make no
// date make Apply throw ArgumentOutOfRangeException and leave Value.

#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/debugconsole/DebugDateTime.h"
#include "game/debugconsole/DebugToggleSwitch.h"
#include "game/debugconsole/NumberSpinner.h"

namespace game::debugconsole {

class DateTimeEditor final : public engine::ui::Selectable {
 public:
  std::string_view TypeName() const override { return "DateTimeEditor"; }
  void Reflect(engine::Reflector& r) override;

  const std::optional<DebugDateTime>& Value() const noexcept { return m_value; }
  void SetValue(std::optional<DebugDateTime> value);
  bool IsUtc() const;
  void Apply();

  std::vector<engine::Ref<NumberSpinner>> m_spinners;
  engine::Ref<DebugToggleSwitch> m_utcSwitch;
  engine::Ref<engine::ui::Text> m_label;
  engine::Ref<engine::ui::Button> m_applyButton;

 protected:
  void Start() override;

 private:
  NumberSpinner& Spinner(size_t index) const;
  void UpdateLabel();

  std::optional<DebugDateTime> m_value;
};

}  // namespace game::debugconsole
