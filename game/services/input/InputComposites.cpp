/*
 * Computes binding values that count only while a modifier is held, plus a pass-through axis that
 * logs. Both modifier composites ask ModifierGate first and return zero when it is closed;
 * otherwise they combine their parts into an axis value or a vector. Fields ties names to members,
 * and FinishSetup settles whether press order matters to the gate.
 */
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/input/InputSettings.h"
#include "engine/input/Vector2Composite.h"
#include "game/services/input/LoggingAxisComposite.h"
#include "game/services/input/ModifierAxisComposite.h"
#include "game/services/input/ModifierVector2Composite.h"

namespace game {
namespace {
using engine::InputBindingCompositeContext;

// The modifier is held, and (unless the order is ignored) was pressed no later than one of parts.
bool ModifierGate(InputBindingCompositeContext& context, int modifier, bool ignoreOrder,
                  std::initializer_list<int> parts) {
  if (!context.ReadValueAsButton(modifier)) return false;
  if (ignoreOrder) return true;
  // One part pressed at or after the modifier is enough: with the modifier at 2.0, parts at 1.5
  // and 2.5 open the gate through the second, while parts at 1.5 and 1.8 leave it closed.
  const double modifierTime = context.GetPressTime(modifier);
  for (int part : parts) {
    if (modifierTime <= context.GetPressTime(part)) return true;
  }
  return false;
}
}  // namespace

// [SECTION] ModifierAxisComposite

void ModifierAxisComposite::Fields(engine::InputCompositeFields& fields) {
  fields.Part("modifier", m_modifier);
  fields.Part("negative", m_negative);
  fields.Part("positive", m_positive);
  fields.Parameter("lowerValue", m_lowerValue);
  fields.Parameter("upperValue", m_upperValue);
  fields.Parameter("tieRule", m_tieRule);
  fields.Parameter("ignoreModifierOrder", m_ignoreModifierOrder);
}

void ModifierAxisComposite::FinishSetup(InputBindingCompositeContext& context) {
  (void)context;
  // An explicit true is kept; false becomes true when shortcut keys do not consume input, so press
  // order then has no effect on the gate.
  if (!m_ignoreModifierOrder) m_ignoreModifierOrder = !engine::InputSettings::ShortcutKeysConsumeInput();
}

bool ModifierAxisComposite::GateOpen(InputBindingCompositeContext& context) const {
  return ModifierGate(context, m_modifier, m_ignoreModifierOrder, {m_negative, m_positive});
}

float ModifierAxisComposite::ReadValue(InputBindingCompositeContext& context) {
  // A closed gate gives 0, not the midpoint: with bounds 0 and 1, an open gate with nothing
  // pressed gives 0.5.
  if (!GateOpen(context)) return 0.0f;
  const float n = std::fabs(context.ReadValue(m_negative));
  const float p = std::fabs(context.ReadValue(m_positive));
  const bool negativePressed = n > engine::Mathf::Epsilon;
  const bool positivePressed = p > engine::Mathf::Epsilon;
  const float midpoint = (m_upperValue + m_lowerValue) / 2.0f;
  // Equal means both or neither pressed. With both, rule 1 lets positive win, rule 2 gives the
  // midpoint, and other values fall through to the negative side. With neither, p is about zero,
  // so the result is about the midpoint.
  if (negativePressed == positivePressed) {
    if (m_tieRule == 1) return midpoint + (m_upperValue - midpoint) * p;
    if (m_tieRule == 2) return midpoint;
  }
  if (negativePressed) return midpoint - (midpoint - m_lowerValue) * n;
  return midpoint + (m_upperValue - midpoint) * p;
}

float ModifierAxisComposite::EvaluateMagnitude(InputBindingCompositeContext& context) {
  if (!GateOpen(context)) return 0.0f;
  const float value = ReadValue(context);
  const float midpoint = (m_upperValue + m_lowerValue) / 2.0f;
  const float bound = std::fabs(value < midpoint ? m_lowerValue : m_upperValue);
  // With bounds -1 and 1, a value of -0.5 gives 0.5 / 1 = 0.5; a zero bound gives 0 instead of
  // dividing by zero.
  return bound > 0.0f ? std::fabs(value - midpoint) / bound : 0.0f;
}

// [SECTION] ModifierVector2Composite

void ModifierVector2Composite::Fields(engine::InputCompositeFields& fields) {
  fields.Part("modifier", m_modifier);
  fields.Part("up", m_up);
  fields.Part("down", m_down);
  fields.Part("left", m_left);
  fields.Part("right", m_right);
  fields.Parameter("ignoreModifierOrder", m_ignoreModifierOrder);
  fields.Parameter("mode", m_mode);
}

void ModifierVector2Composite::FinishSetup(InputBindingCompositeContext& context) {
  (void)context;
  if (!m_ignoreModifierOrder) m_ignoreModifierOrder = !engine::InputSettings::ShortcutKeysConsumeInput();
}

bool ModifierVector2Composite::GateOpen(InputBindingCompositeContext& context) const {
  return ModifierGate(context, m_modifier, m_ignoreModifierOrder, {m_up, m_down, m_left, m_right});
}

engine::Vector2 ModifierVector2Composite::ReadValue(InputBindingCompositeContext& context) {
  if (!GateOpen(context)) return engine::Vector2::Zero();
  // Mode 2 passes on the parts' own values, so 0.3 goes in as 0.3; other modes pass 1 or 0 by
  // button state.
  if (m_mode == 2) {
    return engine::MakeDpadVector(context.ReadValue(m_up), context.ReadValue(m_down), context.ReadValue(m_left),
                                  context.ReadValue(m_right), false);
  }
  auto button = [&](int part) { return context.ReadValueAsButton(part) ? 1.0f : 0.0f; };
  return engine::MakeDpadVector(button(m_up), button(m_down), button(m_left), button(m_right), m_mode == 0);
}

// [SECTION] LoggingAxisComposite

void LoggingAxisComposite::Fields(engine::InputCompositeFields& fields) { fields.Part("part", m_part); }

float LoggingAxisComposite::ReadValue(InputBindingCompositeContext& context) {
  // Logs the part's number rather than its value; EvaluateMagnitude goes through here, so it logs
  // too.
  engine::Log::Info(fmt::format("{}", m_part));
  return context.ReadValue(m_part);
}

float LoggingAxisComposite::EvaluateMagnitude(InputBindingCompositeContext& context) { return ReadValue(context); }

}  // namespace game
