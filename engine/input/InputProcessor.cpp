/*
 * Turns text such as "invert,scale(factor=2)" into a list of processors and applies each one to a
 * value. ParseList looks names up in a fixed table, copies the default parameters and overrides
 * those the text gives. Process then picks the operation by the stored name and reads parameters
 * by name, so table, parser and Process must agree on the spelling.
 */
#include "engine/input/InputProcessor.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"
#include "engine/core/Text.h"
#include "engine/input/InputControlPath.h"

namespace engine {
namespace {
struct Definition {
  std::string_view name;
  std::vector<std::pair<std::string, float>> defaults;
};

// Built once, on the first call. A processor accepts only the parameters listed here, and the
// values apply when the text omits them: a bare "invertVector2" flips both axes.
const std::vector<Definition>& Definitions() {
  static const std::vector<Definition> definitions = {
      {"invert", {}},
      {"invertVector2", {{"invertX", 1.0f}, {"invertY", 1.0f}}},
      {"scale", {{"factor", 1.0f}}},
      {"scaleVector2", {{"x", 1.0f}, {"y", 1.0f}}},
      {"axisDeadzone", {{"min", 0.125f}, {"max", 0.925f}}},
      {"stickDeadzone", {{"min", 0.125f}, {"max", 0.925f}}},
      {"clamp", {{"min", 0.0f}, {"max", 1.0f}}},
  };
  return definitions;
}


// Rescales the range between min and max to 0..1, so output rises from 0 without a jump. With
// 0.125 and 0.925, an input of 0.525 gives 0.4 / 0.8 = 0.5.
float Deadzone(float magnitude, float min, float max) {
  if (magnitude < min) return 0.0f;
  if (magnitude > max) return 1.0f;
  return (magnitude - min) / (max - min);
}
}  // namespace

std::vector<InputProcessor> InputProcessor::ParseList(std::string_view text) {
  std::vector<InputProcessor> out;
  size_t pos = 0;
  while (pos < text.size()) {
    // One entry: name or name(a=1,b=2), up to the next comma outside parentheses.
    size_t end = pos;
    int depth = 0;
    // Commas inside parentheses separate parameters, so only one at depth 0 ends the entry.
    while (end < text.size() && (depth > 0 || text[end] != ',')) {
      if (text[end] == '(') ++depth;
      if (text[end] == ')') --depth;
      ++end;
    }
    const std::string_view entry = Text::Trim(text.substr(pos, end - pos));
    // Steps over the comma; after the last entry this lands past the end and stops the loop.
    pos = end + 1;
    if (entry.empty()) continue;
    const size_t open = entry.find('(');
    // Without a parenthesis open is npos, and substr then takes the whole entry.
    const std::string_view name = Text::Trim(entry.substr(0, open));
    const auto def = std::find_if(Definitions().begin(), Definitions().end(),
                                  [&](const Definition& d) { return InputControlPath::NamesEqual(d.name, name); });
    if (def == Definitions().end()) throw ArgumentException(fmt::format("Unknown input processor '{}'", name));
    InputProcessor p;
    // Stores the table's spelling, not the user's, because Process compares names
    // case-sensitively.
    p.m_name = std::string(def->name);
    p.m_parameters = def->defaults;
    if (open != std::string_view::npos) {
      // Also guarantees that the length below cannot underflow: "scale(factor=2)" has 15
      // characters with open at 5, leaving 8 for "factor=2".
      if (entry.back() != ')') throw ArgumentException(fmt::format("Unclosed parameters in processor '{}'", entry));
      ForEachParameter(
          entry.substr(open + 1, entry.size() - open - 2), entry,
          [&](std::string_view item) { return fmt::format("Parameter '{}' of processor '{}' has no value", item, p.m_name); },
          [&](std::string_view parameter, float value) {
            if (!p.SetParameter(parameter, value)) {
              throw ArgumentException(fmt::format("Processor '{}' has no parameter '{}'", p.m_name, parameter));
            }
          });
    }
    out.push_back(std::move(p));
  }
  return out;
}

// Changes existing parameters only; an unknown name returns false and adds nothing, leaving the
// caller to decide whether that is an error.
bool InputProcessor::SetParameter(std::string_view name, float value) {
  for (auto& [key, v] : m_parameters) {
    if (InputControlPath::NamesEqual(key, name)) {
      v = value;
      return true;
    }
  }
  return false;
}

float InputProcessor::Parameter(std::string_view name) const {
  for (const auto& [key, v] : m_parameters) {
    if (InputControlPath::NamesEqual(key, name)) return v;
  }
  return 0.0f;
}

// A float travels in x, with dimensions 1.
Vector2 InputProcessor::Process(Vector2 value, int dimensions) const {
  if (m_name == "invert") return dimensions == 1 ? Vector2(-value.x, 0.0f) : -value;
  if (m_name == "invertVector2") {
    return {Parameter("invertX") != 0.0f ? -value.x : value.x, Parameter("invertY") != 0.0f ? -value.y : value.y};
  }
  if (m_name == "scale") return value * Parameter("factor");
  if (m_name == "scaleVector2") return {value.x * Parameter("x"), value.y * Parameter("y")};
  if (m_name == "axisDeadzone") {
    // Each axis is cut on its own, with its sign put back afterwards.
    return {Mathf::Sign(value.x) * Deadzone(std::fabs(value.x), Parameter("min"), Parameter("max")),
            dimensions == 1 ? 0.0f : Mathf::Sign(value.y) * Deadzone(std::fabs(value.y), Parameter("min"), Parameter("max"))};
  }
  if (m_name == "stickDeadzone") {
    const float magnitude = value.Magnitude();
    // Avoids dividing by zero when the stick is centred.
    if (magnitude <= 0.0f) return value;
    // Scales the length and keeps the direction: (0.3, 0.4) has length 0.5, which becomes 0.46875,
    // giving (0.28125, 0.375) with the default limits.
    return value / magnitude * Deadzone(magnitude, Parameter("min"), Parameter("max"));
  }
  if (m_name == "clamp") return {Mathf::Clamp(value.x, Parameter("min"), Parameter("max")), value.y};
  return value;
}

float InputProcessor::ParseParameterValue(std::string_view text, std::string_view context) {
  text = Text::Trim(text);
  // Flags become 1 and 0, matching the nonzero tests in Process.
  if (text == "true") return 1.0f;
  if (text == "false") return 0.0f;
  float value = 0.0f;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must use up the whole text, so "2x" and an empty value both throw.
  if (ec != std::errc() || end != text.data() + text.size()) {
    throw ArgumentException(fmt::format("Invalid number '{}' in '{}'", text, context));
  }
  return value;
}

void InputProcessor::ForEachParameter(std::string_view list, std::string_view context,
                                      const std::function<std::string(std::string_view entry)>& noValueMessage,
                                      const std::function<void(std::string_view name, float value)>& apply) {
  // Applies each entry before parsing the next, so a bad later entry throws after earlier ones
  // took effect. Empty entries, as in "a=1,,b=2", are skipped.
  while (!list.empty()) {
    const size_t comma = list.find(',');
    const std::string_view item = Text::Trim(list.substr(0, comma));
    list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    if (item.empty()) continue;
    const size_t eq = item.find('=');
    if (eq == std::string_view::npos) throw ArgumentException(noValueMessage(item));
    apply(Text::Trim(item.substr(0, eq)), ParseParameterValue(item.substr(eq + 1), context));
  }
}

}  // namespace engine
