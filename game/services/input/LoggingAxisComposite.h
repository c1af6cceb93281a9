#pragma once
// LoggingAxisComposite ("LoggingAxis"): the float value of its one part, writing the part number
// to the information log on every read (a diagnostic; the default bindings do not use it).

#include "engine/input/InputBindingComposite.h"

namespace game {

class LoggingAxisComposite final : public engine::InputBindingComposite<float> {
 public:
  void Fields(engine::InputCompositeFields& fields) override;
  float ReadValue(engine::InputBindingCompositeContext& context) override;
  // Its value (not its absolute value).
  float EvaluateMagnitude(engine::InputBindingCompositeContext& context) override;

 private:
  int m_part = 0;
};

}  // namespace game
