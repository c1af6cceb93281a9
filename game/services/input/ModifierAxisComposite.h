#pragma once
// ModifierAxisComposite ("ModifierAxis"): an axis from a negative and a positive part that reads
// only while its modifier button is held. Unless ignoreModifierOrder, the modifier must have
// been pressed at or before one of the axis parts. tieRule, when both sides or neither count as
// pressed: 1 the positive side's value, 2 the midpoint, 0 the negative side wins.

#include "engine/input/InputBindingComposite.h"

namespace game {

class ModifierAxisComposite final : public engine::InputBindingComposite<float> {
 public:
  void Fields(engine::InputCompositeFields& fields) override;
  void FinishSetup(engine::InputBindingCompositeContext& context) override;
  float ReadValue(engine::InputBindingCompositeContext& context) override;
  float EvaluateMagnitude(engine::InputBindingCompositeContext& context) override;

 private:
  bool GateOpen(engine::InputBindingCompositeContext& context) const;

  int m_modifier = 0;
  int m_negative = 0;
  int m_positive = 0;
  float m_lowerValue = -1.0f;
  float m_upperValue = 1.0f;
  int m_tieRule = 0;
  bool m_ignoreModifierOrder = false;
};

}  // namespace game
