#pragma once
// AxisComposite ("1DAxis"): a float from a negative and a positive part, between minValue and
// maxValue (-1, 1). whichSideWins decides when both are pressed: 0 neither (the midpoint),
// 1 the positive side, 2 the negative side.

#include "engine/input/InputBindingComposite.h"

namespace engine {

class AxisComposite final : public InputBindingComposite<float> {
 public:
  void Fields(InputCompositeFields& fields) override;
  float ReadValue(InputBindingCompositeContext& context) override;

 private:
  int m_negative = 0;
  int m_positive = 0;
  float m_minValue = -1.0f;
  float m_maxValue = 1.0f;
  int m_whichSideWins = 0;
};

}  // namespace engine
