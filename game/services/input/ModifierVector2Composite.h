#pragma once
// ModifierVector2Composite ("ModifierVector2"): a 2-D direction from up, down, left and right parts
// that reads only while its modifier button is held (with the same order rule as
// ModifierAxisComposite). mode 0 digital normalised, 1 digital, 2 analog.

#include "engine/core/Vector2.h"
#include "engine/input/InputBindingComposite.h"

namespace game {

class ModifierVector2Composite final : public engine::InputBindingComposite<engine::Vector2> {
 public:
  void Fields(engine::InputCompositeFields& fields) override;
  void FinishSetup(engine::InputBindingCompositeContext& context) override;
  engine::Vector2 ReadValue(engine::InputBindingCompositeContext& context) override;

 private:
  bool GateOpen(engine::InputBindingCompositeContext& context) const;

  int m_modifier = 0;
  int m_up = 0;
  int m_down = 0;
  int m_left = 0;
  int m_right = 0;
  bool m_ignoreModifierOrder = false;
  int m_mode = 0;
};

}  // namespace game
