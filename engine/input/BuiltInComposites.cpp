/*
 * Turns the separately bound parts of a composite into one value: a float from two sides, or a
 * Vector2 from four directions. Fields() must run first, since it hands out the part numbers that
 * ReadValue() then passes to the context.
 */
#include "engine/input/AxisComposite.h"
#include "engine/input/Vector2Composite.h"

namespace engine {

void AxisComposite::Fields(InputCompositeFields& fields) {
  fields.Part("negative", m_negative);
  fields.Part("positive", m_positive);
  fields.Parameter("minValue", m_minValue);
  fields.Parameter("maxValue", m_maxValue);
  fields.Parameter("whichSideWins", m_whichSideWins);
}

float AxisComposite::ReadValue(InputBindingCompositeContext& context) {
  const float negative = context.ReadValue(m_negative);
  const float positive = context.ReadValue(m_positive);
  bool negativePressed = negative > 0.0f;
  bool positivePressed = positive > 0.0f;
  // Each side scales over its own half of the range. With minValue 0 and maxValue 10 the midpoint
  // is 5, so positive 0.5 gives 5 + 5 * 0.5 = 7.5 and negative 1 gives 0.
  const float midpoint = (m_maxValue + m_minValue) / 2.0f;
  if (negativePressed && positivePressed) {
    if (m_whichSideWins == 1) {
      negativePressed = false;
    } else if (m_whichSideWins == 2) {
      positivePressed = false;
    } else {
      return midpoint;
    }
  }
  if (negativePressed) return midpoint - (midpoint - m_minValue) * negative;
  if (positivePressed) return midpoint + (m_maxValue - midpoint) * positive;
  return midpoint;
}

Vector2 MakeDpadVector(float up, float down, float left, float right, bool normalize) {
  const Vector2 v(right - left, up - down);
  // Only diagonals are normalised: up and right give (1, 1), then about (0.71, 0.71). Opposite
  // directions cancel to 0.
  return normalize && v.x != 0.0f && v.y != 0.0f ? v.Normalized() : v;
}

void Vector2Composite::Fields(InputCompositeFields& fields) {
  fields.Part("up", m_up);
  fields.Part("down", m_down);
  fields.Part("left", m_left);
  fields.Part("right", m_right);
  fields.Parameter("mode", m_mode);
}

Vector2 Vector2Composite::ReadValue(InputBindingCompositeContext& context) {
  // Mode 2 keeps the analog part values; other modes turn each part into 0 or 1, and only mode 0
  // normalises diagonals.
  if (m_mode == 2) {
    return MakeDpadVector(context.ReadValue(m_up), context.ReadValue(m_down), context.ReadValue(m_left),
                          context.ReadValue(m_right), false);
  }
  auto button = [&](int part) { return context.ReadValueAsButton(part) ? 1.0f : 0.0f; };
  return MakeDpadVector(button(m_up), button(m_down), button(m_left), button(m_right), m_mode == 0);
}

}  // namespace engine
