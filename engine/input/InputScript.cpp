/*
 * Turns lines of timed input into events and plays them back as device input. Load reads a file
 * and hands its text to Parse, which checks each line, throws on the first bad one and leaves the
 * events sorted by frame. Apply then takes the current frame number and walks the sorted list with
 * a cursor that only moves forward. The keyboard, mouse and gamepad it drives sit in one static
 * set, filled on first use and shared by all scripts.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"

namespace engine {
namespace {

struct Devices {
  Keyboard* keyboard = nullptr;
  Mouse* mouse = nullptr;
  Gamepad* pad = nullptr;
};
Devices& Script() {
  static Devices devices;
  return devices;
}
Keyboard& ScriptKeyboard() {
  if (!Script().keyboard) Script().keyboard = &ScriptedInput::AddKeyboard();
  return *Script().keyboard;
}
// The pointer is the one mouse the interface reads: the script moves the window's mouse when there is
// one (a second mouse would compete with it for the pointer position).
Mouse& ScriptMouse() {
  if (!Script().mouse) Script().mouse = Mouse::Current() ? Mouse::Current() : &ScriptedInput::AddMouse();
  return *Script().mouse;
}
Gamepad& ScriptPad() {
  if (!Script().pad) Script().pad = &ScriptedInput::AddGamepad();
  return *Script().pad;
}

}  // namespace

InputScript InputScript::Load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw InvalidOperationException(fmt::format("input script {}: cannot be read", file.string()));
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.string());
}

InputScript InputScript::Parse(const std::string& text, const std::string& source) {
  InputScript script;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    // Cut before the words are read, so a line holding only a comment ends up blank and is skipped
    // below.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    Event e;
    if (!(words >> e.frame)) {
      // Reading the number also fails on a blank line, which is allowed; \r counts as blank so
      // that files with Windows line ends pass.
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      throw InvalidOperationException(fmt::format("input script {}:{}: a line starts with its frame number", source, number));
    }
    const auto fail = [&](const char* what) {
      return InvalidOperationException(fmt::format("input script {}:{}: {}", source, number, what));
    };
    if (!(words >> e.device)) throw fail("a device (key, pad, stick or mouse) follows the frame");
    if (e.device == "key") {
      if (!(words >> e.control >> e.action) || (e.action != "down" && e.action != "up")) throw fail("key <name> down|up");
      // Checked here because Apply passes the looked-up key on without testing it for Key::None.
      if (KeyFromName(e.control) == Key::None) throw fail("an unknown key name");
    } else if (e.device == "pad") {
      if (!(words >> e.control >> e.x)) throw fail("pad <control> <value>");
    } else if (e.device == "stick") {
      if (!(words >> e.control >> e.x >> e.y)) throw fail("stick <control> <x> <y>");
    } else if (e.device == "mouse") {
      if (!(words >> e.control)) throw fail("mouse move <x> <y> or mouse left|right down|up");
      if (e.control == "move") {
        if (!(words >> e.x >> e.y)) throw fail("mouse move <x> <y>");
      } else if ((e.control != "left" && e.control != "right") || !(words >> e.action) || (e.action != "down" && e.action != "up")) {
        throw fail("mouse left|right down|up");
      }
    } else {
      throw fail("the device is key, pad, stick or mouse");
    }
    script.m_events.push_back(e);
  }
  // Stable, so events of one frame keep their file order: a down and an up of the same key on
  // frame 3 are queued as written. Apply relies on the sorting to stop at the first later frame.
  std::stable_sort(script.m_events.begin(), script.m_events.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
  return script;
}

void InputScript::Apply(int frame) {
  // A mouse that appeared since the last move is put where the script's pointer is.
  if (m_mouseMoved) {
    for (InputDevice* device : InputSystem::Devices()) {
      auto* mouse = dynamic_cast<Mouse*>(device);
      if (mouse && mouse->Position().ReadVector2() != m_mouse) ScriptedInput::MoveMouse(*mouse, m_mouse);
    }
  }
  // Frames may be skipped: with events at 2 and 5, a first call with 5 applies both, and a later
  // call with 3 applies nothing.
  while (m_next < m_events.size() && m_events[m_next].frame <= frame) {
    const Event& e = m_events[m_next++];
    if (e.device == "key") {
      // Called for its side effect: PressKey and ReleaseKey are given no device, so the script's
      // keyboard is added first.
      ScriptKeyboard();
      if (e.action == "down") {
        ScriptedInput::PressKey(KeyFromName(e.control));
      } else {
        ScriptedInput::ReleaseKey(KeyFromName(e.control));
      }
    } else if (e.device == "pad") {
      ScriptedInput::Set(ScriptPad().GetControl(e.control), e.x);
    } else if (e.device == "stick") {
      ScriptedInput::Move(ScriptPad().GetControl(e.control), {e.x, e.y});
    } else if (e.control == "move") {
      // Every mouse goes there: the interface's pointer follows the most moved mouse, and the
      // window's own may appear at any time.
      ScriptMouse();
      for (InputDevice* device : InputSystem::Devices()) {
        if (auto* mouse = dynamic_cast<Mouse*>(device)) ScriptedInput::MoveMouse(*mouse, {e.x, e.y});
      }
      m_mouse = {e.x, e.y};
      m_mouseMoved = true;
    } else {
      // Parse admits four devices and three mouse controls, so what reaches this branch is a left
      // or right button.
      InputControl& button = e.control == "left" ? ScriptMouse().LeftButton() : ScriptMouse().RightButton();
      ScriptedInput::Set(button, e.action == "down" ? 1.0f : 0.0f);
    }
  }
}

}  // namespace engine
