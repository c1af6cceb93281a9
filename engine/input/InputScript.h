#pragma once
// InputScript: scripted input for a whole run, read from a text file, one event per line, applied
// through ScriptedInput at the start of the frame it names (counted from 0). '#' starts a comment.
//   <frame> key <name> down|up        a key of the script's keyboard (names as Key's control names)
//   <frame> pad <control> <value>     a float control of the script's gamepad ("buttonSouth 1")
//   <frame> stick <control> <x> <y>   a stick or the dpad of the script's gamepad ("leftStick 0 -1")
//   <frame> mouse move <x> <y>        the script's mouse to a screen position (pixels, origin bottom left)
//   <frame> mouse left|right down|up  a mouse button
// The devices are added on the first event that needs them (the mouse is the window's mouse when
// there is one; every mouse follows the script's moves, so no other one takes the pointer). A bad line throws
// InvalidOperationException naming the file and the line.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"

namespace engine {

class InputScript {
 public:
  static InputScript Load(const std::filesystem::path& file);
  static InputScript Parse(const std::string& text, const std::string& source);

  // Queues the events of this frame.
  void Apply(int frame);
  int EventCount() const noexcept { return static_cast<int>(m_events.size()); }

 private:
  struct Event {
    int frame = 0;
    std::string device;  // key, pad, stick, mouse
    std::string control;
    std::string action;  // down, up, move
    float x = 0, y = 0;
  };
  std::vector<Event> m_events;
  size_t m_next = 0;
  Vector2 m_mouse{};
  bool m_mouseMoved = false;
};

}  // namespace engine
