#pragma once
// Processors of bindings, written after the path as "invert,scale(factor=2),axisDeadzone(min=0.2)".
//   invert                     negates a float, or both components of a vector
//   invertVector2(invertX, invertY)   negates the flagged components (both 1 by default)
//   scale(factor)              multiplies (1 by default)
//   scaleVector2(x, y)         multiplies per component (1 by default)
//   axisDeadzone(min, max)     0 below min, sign beyond max, rescaled between (0.125, 0.925)
//   stickDeadzone(min, max)    the same on the vector's length (0.125, 0.925)
//   clamp(min, max)            clamps a float (0, 1 by default)
// Parameters can be overridden at run time by name (InputAction::ApplyParameterOverride).

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Vector2.h"

namespace engine {

class InputProcessor {
 public:
  // Parses a processor list; throws ArgumentException on an unknown processor or parameter.
  static std::vector<InputProcessor> ParseList(std::string_view text);

  const std::string& Name() const noexcept { return m_name; }
  // Applies the processor to a value of 1 (float, in x) or 2 dimensions.
  Vector2 Process(Vector2 value, int dimensions) const;
  // Sets the named parameter when this processor has it; returns whether it did.
  bool SetParameter(std::string_view name, float value);
  // The value of a parameter (its default when not given).
  float Parameter(std::string_view name) const;

  // A parameter value of a processor or composite string ("0.5", "true", "false"); context names
  // the text it came from in the ArgumentException for anything else.
  static float ParseParameterValue(std::string_view text, std::string_view context);
  // Walks a "name=value, name=value" list in order, calling apply(name, value) for each entry;
  // an entry without '=' throws ArgumentException with noValueMessage(entry).
  static void ForEachParameter(std::string_view list, std::string_view context,
                               const std::function<std::string(std::string_view entry)>& noValueMessage,
                               const std::function<void(std::string_view name, float value)>& apply);

 private:
  std::string m_name;
  std::vector<std::pair<std::string, float>> m_parameters;
};

}  // namespace engine
