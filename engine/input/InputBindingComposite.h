#pragma once
// Binding composites: an action value built from several controls (the parts). A composite type
// lists its parts and parameters in Fields; the input system numbers the parts from 1 in the
// order of that list (0 for a part the binding does not bind) and sets parameters by name from
// the binding and from parameter overrides. Composites are registered by name with
// InputSystem::RegisterBindingComposite and named by bindings ("composite": "1DAxis").

#include <span>
#include <vector>

#include "engine/core/Vector2.h"

namespace engine {

class InputControl;

// What a composite's Fields sees: its parts (numbered by the input system) and parameters.
class InputCompositeFields {
 public:
  virtual ~InputCompositeFields() = default;
  virtual void Part(const char* name, int& partNumber) = 0;
  virtual void Parameter(const char* name, float& value) = 0;
  virtual void Parameter(const char* name, int& value) = 0;
  virtual void Parameter(const char* name, bool& value) = 0;
};

// The controls of a composite's parts, as the composite reads them.
class InputBindingCompositeContext {
 public:
  explicit InputBindingCompositeContext(std::span<const std::vector<InputControl*>> parts) : m_parts(parts) {}
  // The float value of the part's control with the largest magnitude (0 for an unbound part).
  float ReadValue(int part) const;
  // Whether any control of the part is at or above the button press point.
  bool ReadValueAsButton(int part) const;
  // The latest press time among the part's controls (0 when none was pressed).
  double GetPressTime(int part) const;
  // The largest magnitude among the part's controls.
  float EvaluateMagnitude(int part) const;

 private:
  const std::vector<InputControl*>* Controls(int part) const;
  std::span<const std::vector<InputControl*>> m_parts;
};

// The base of every composite; derive from InputBindingComposite<float> or <Vector2>.
class InputBindingCompositeBase {
 public:
  virtual ~InputBindingCompositeBase() = default;
  // 1 for float composites, 2 for vector composites.
  virtual int ValueDimensions() const = 0;
  // Lists parts and parameters in declaration order.
  virtual void Fields(InputCompositeFields& fields) = 0;
  // Runs once after the parts and parameters are set.
  virtual void FinishSetup(InputBindingCompositeContext& context) { (void)context; }
  // The value as a vector (a float composite gives (value, 0)).
  virtual Vector2 ReadValueAsVector2(InputBindingCompositeContext& context) = 0;
  // The actuation of the current value.
  virtual float EvaluateMagnitude(InputBindingCompositeContext& context) = 0;
};

template <class TValue>
class InputBindingComposite;

template <>
class InputBindingComposite<float> : public InputBindingCompositeBase {
 public:
  virtual float ReadValue(InputBindingCompositeContext& context) = 0;
  int ValueDimensions() const final { return 1; }
  Vector2 ReadValueAsVector2(InputBindingCompositeContext& context) final { return {ReadValue(context), 0.0f}; }
  // |value| unless the composite knows better.
  float EvaluateMagnitude(InputBindingCompositeContext& context) override;
};

template <>
class InputBindingComposite<Vector2> : public InputBindingCompositeBase {
 public:
  virtual Vector2 ReadValue(InputBindingCompositeContext& context) = 0;
  int ValueDimensions() const final { return 2; }
  Vector2 ReadValueAsVector2(InputBindingCompositeContext& context) final { return ReadValue(context); }
  // The length of the value unless the composite knows better.
  float EvaluateMagnitude(InputBindingCompositeContext& context) override;
};

}  // namespace engine
