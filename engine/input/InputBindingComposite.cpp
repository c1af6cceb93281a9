/*
 * Reduces the controls bound to a composite's numbered parts to one value, press state, press time
 * or magnitude. Each of these reads looks its part up through Controls first, so an unbound part
 * yields 0 or false instead of failing. The two defaults at the end derive actuation from the
 * composite's own ReadValue.
 */
#include "engine/input/InputBindingComposite.h"

#include <cmath>

#include "engine/input/InputControl.h"
#include "engine/input/InputSettings.h"

namespace engine {

// Part 1 is m_parts[0]; 0, negative numbers and numbers past the last part give null.
const std::vector<InputControl*>* InputBindingCompositeContext::Controls(int part) const {
  if (part < 1 || static_cast<size_t>(part) > m_parts.size()) return nullptr;
  return &m_parts[static_cast<size_t>(part - 1)];
}

float InputBindingCompositeContext::ReadValue(int part) const {
  const auto* controls = Controls(part);
  if (!controls) return 0.0f;
  float best = 0.0f;
  for (const InputControl* c : *controls) {
    const float v = c->ReadValue();
    // Compares sizes but keeps the sign: -0.8 beats 0.5. On a tie the earlier control stays.
    if (std::fabs(v) > std::fabs(best)) best = v;
  }
  return best;
}

bool InputBindingCompositeContext::ReadValueAsButton(int part) const {
  const auto* controls = Controls(part);
  if (!controls) return false;
  const float pressPoint = InputSettings::DefaultButtonPressPoint();
  for (const InputControl* c : *controls) {
    if (std::fabs(c->ReadValue()) >= pressPoint) return true;
  }
  return false;
}

double InputBindingCompositeContext::GetPressTime(int part) const {
  const auto* controls = Controls(part);
  double latest = 0.0;
  if (!controls) return latest;
  // Press times outlast the release, so a control let go since still counts.
  for (const InputControl* c : *controls) latest = std::max(latest, c->LastPressTime());
  return latest;
}

float InputBindingCompositeContext::EvaluateMagnitude(int part) const {
  const auto* controls = Controls(part);
  float best = 0.0f;
  if (!controls) return best;
  for (const InputControl* c : *controls) best = std::max(best, c->Magnitude());
  return best;
}

float InputBindingComposite<float>::EvaluateMagnitude(InputBindingCompositeContext& context) {
  return std::fabs(ReadValue(context));
}

float InputBindingComposite<Vector2>::EvaluateMagnitude(InputBindingCompositeContext& context) {
  return ReadValue(context).Magnitude();
}

}  // namespace engine
