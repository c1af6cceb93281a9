#pragma once
// Vector2Composite ("2DVector"): a vector from up, down, left and right parts. mode 0 digital
// normalised (buttons; diagonals have length 1), 1 digital (buttons, (1, 1) on a diagonal),
// 2 analog (float values: x = right - left, y = up - down).

#include "engine/input/InputBindingComposite.h"

namespace engine {

// The d-pad vector of four directions: (right - left, up - down), normalised when asked.
Vector2 MakeDpadVector(float up, float down, float left, float right, bool normalize);

class Vector2Composite final : public InputBindingComposite<Vector2> {
 public:
  void Fields(InputCompositeFields& fields) override;
  Vector2 ReadValue(InputBindingCompositeContext& context) override;

 private:
  int m_up = 0;
  int m_down = 0;
  int m_left = 0;
  int m_right = 0;
  int m_mode = 0;
};

}  // namespace engine
