#include "engine/input/InputScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputControlPath.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/ScriptedInput.h"

namespace engine {
namespace {

// The script's step runs before the input update of the same frame, so an event is seen that frame.
constexpr int ScriptOrder = InputSystem::UpdateOrder - 10;

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  if (text.empty()) return false;
  if (text.front() == '+') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(static_cast<double>(out));
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view fileName, std::string& error) {
  InputScript script;
  script.fileName = std::string(fileName);
  int lineNumber = 0;
  double last = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    const size_t end = std::min(text.find('\n', pos), text.size());
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) {
      if (end == text.size()) break;
      continue;
    }
    auto fail = [&](const std::string& problem) {
      error = fmt::format("{}:{}: {}", fileName, lineNumber, problem);
      return std::nullopt;
    };
    if (words.size() != 3) return fail(fmt::format("expected SECONDS CONTROL VALUE, found {} words", words.size()));
    InputScriptEvent event;
    event.line = lineNumber;
    if (!ParseNumber(words[0], event.seconds) || event.seconds < 0)
      return fail(fmt::format("'{}' is not a time in seconds (a number of at least 0)", words[0]));
    if (event.seconds < last) return fail(fmt::format("time {} is before the previous line's {}", words[0], last));
    last = event.seconds;
    try {
      InputControlPath::Parse(words[1]);
    } catch (const std::exception&) {
      return fail(fmt::format("'{}' is not a control path such as <Keyboard>/space", words[1]));
    }
    event.control = std::string(words[1]);
    const std::string_view value = words[2];
    if (const size_t comma = value.find(','); comma != std::string_view::npos) {
      float x = 0, y = 0;
      if (!ParseNumber(value.substr(0, comma), x) || !ParseNumber(value.substr(comma + 1), y))
        return fail(fmt::format("'{}' is not a value x,y", value));
      event.vector = Vector2(x, y);
    } else if (!ParseNumber(value, event.value)) {
      return fail(fmt::format("'{}' is not a value (a number, or x,y)", value));
    }
    script.events.push_back(std::move(event));
    if (end == text.size()) break;
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = fmt::format("{}: cannot read the input script", path);
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path, error);
}

InputScriptPlayer::~InputScriptPlayer() {
  if (m_loopId >= 0) {
    if (Engine* engine = Engine::Current()) engine->Loop().Remove(m_loopId);
  }
}

bool InputScriptPlayer::Start(InputScript script, std::string& error) {
  m_script = std::move(script);
  m_targets.clear();
  Keyboard* keyboard = nullptr;
  Mouse* mouse = nullptr;
  Gamepad* gamepad = nullptr;
  for (const InputScriptEvent& event : m_script.events) {
    const std::string layout = InputControlPath::Parse(event.control).layout;
    InputDevice* device = nullptr;
    if (InputControlPath::NamesEqual(layout, "Keyboard")) {
      if (!keyboard) m_devices.push_back(keyboard = &ScriptedInput::AddKeyboard());
      device = keyboard;
    } else if (InputControlPath::NamesEqual(layout, "Mouse")) {
      if (!mouse) m_devices.push_back(mouse = &ScriptedInput::AddMouse());
      device = mouse;
    } else if (InputControlPath::NamesEqual(layout, "Gamepad")) {
      if (!gamepad) m_devices.push_back(gamepad = &ScriptedInput::AddGamepad());
      device = gamepad;
    } else {
      error = fmt::format("{}:{}: '{}' names no device the script can drive (Keyboard, Mouse or Gamepad)",
                          m_script.fileName, event.line, event.control);
      return false;
    }
    Resolved target;
    target.control = InputControlPath::Match(event.control, *device);
    if (!target.control) {
      error = fmt::format("{}:{}: '{}' is no control of the {}", m_script.fileName, event.line, event.control, layout);
      return false;
    }
    if (device == mouse && (target.control == &mouse->Position() || target.control == &mouse->Delta())) {
      target.mouse = mouse;
      target.isDelta = target.control == &mouse->Delta();
    }
    const bool twoAxes = target.control->Type() == InputControlType::Vector2;
    if (twoAxes != event.vector.has_value()) {
      error = fmt::format("{}:{}: '{}' takes {}", m_script.fileName, event.line, event.control,
                          twoAxes ? "a value x,y" : "one number");
      return false;
    }
    m_targets.push_back(target);
  }
  if (Engine* engine = Engine::Current()) {
    m_loopId = engine->Loop().Add(LoopPhase::Events, ScriptOrder, [this] {
      const double now = Time::UnscaledTime();
      if (!m_started) {
        m_started = true;
        m_firstFrameTime = now;
      }
      Advance(now - m_firstFrameTime);
    });
  }
  return true;
}

void InputScriptPlayer::Advance(double elapsedSeconds) {
  // A small tolerance keeps 1/60 s frames from missing a time to rounding.
  while (m_next < m_script.events.size() && m_script.events[m_next].seconds <= elapsedSeconds + 1e-6) {
    Queue(m_script.events[m_next], m_targets[m_next]);
    ++m_next;
  }
}

void InputScriptPlayer::Queue(const InputScriptEvent& event, const Resolved& target) {
  if (target.mouse) {
    // Queued events apply later, so the position is tracked here for deltas within one frame.
    const Vector2 v = *event.vector;
    m_mousePosition = target.isDelta ? Vector2(m_mousePosition.x + v.x, m_mousePosition.y + v.y) : v;
    ScriptedInput::MoveMouse(*target.mouse, m_mousePosition);
    // A window's own mouse would compete for the pointer (the larger position wins an action's
    // value), so it follows the recorded pointer too.
    for (InputDevice* device : InputSystem::Devices()) {
      if (auto* other = dynamic_cast<Mouse*>(device); other && other != target.mouse) {
        ScriptedInput::MoveMouse(*other, m_mousePosition);
      }
    }
  } else if (event.vector) {
    ScriptedInput::Move(*target.control, *event.vector);
  } else {
    ScriptedInput::Set(*target.control, event.value);
  }
}

}  // namespace engine
