#pragma once
// InputScript: recorded input for a run of the executable (--input-script FILE). One event a line:
//   SECONDS CONTROL VALUE      e.g.  "1.5 <Keyboard>/space 1"  or  "2 <Gamepad>/leftStick 0.5,-1"
// SECONDS are unscaled seconds from the first frame (times never go back); CONTROL is a control path
// on a keyboard, mouse or gamepad; VALUE is a float, or x,y for a two-axis control (a stick, the
// mouse's position or delta). '#' starts a comment; blank lines are skipped.
//
// InputScriptPlayer adds devices of its own and queues each event, as ScriptedInput queues it, at the
// first frame whose time reaches the event's; with a fixed frame delta a replay is exact.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"

namespace engine {

class InputControl;
class InputDevice;
class Mouse;

struct InputScriptEvent {
  double seconds = 0;
  std::string control;  // the control path as written
  float value = 0;      // a float value
  std::optional<Vector2> vector;  // an x,y value
  int line = 0;
};

struct InputScript {
  std::string fileName;
  std::vector<InputScriptEvent> events;

  // Parses text; on a bad line error is "FILE:LINE: problem" and the result is empty.
  static std::optional<InputScript> Parse(std::string_view text, std::string_view fileName, std::string& error);
  // Reads and parses a file; an unreadable file gives "FILE: cannot read the input script".
  static std::optional<InputScript> Load(const std::string& path, std::string& error);
};

class InputScriptPlayer {
 public:
  InputScriptPlayer() = default;
  ~InputScriptPlayer();
  InputScriptPlayer(const InputScriptPlayer&) = delete;
  InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

  // Adds the devices the script names, resolves every control and registers the per-frame step with
  // the current engine. False with "FILE:LINE: problem" when a control does not exist.
  bool Start(InputScript script, std::string& error);
  // Queues the events due at elapsed seconds since the first frame (the engine's step calls it).
  void Advance(double elapsedSeconds);
  // Events not queued yet.
  size_t Pending() const noexcept { return m_script.events.size() - m_next; }

 private:
  struct Resolved {
    InputControl* control = nullptr;
    Mouse* mouse = nullptr;  // set for the mouse's position and delta
    bool isDelta = false;
  };
  void Queue(const InputScriptEvent& event, const Resolved& target);

  InputScript m_script;
  std::vector<Resolved> m_targets;
  std::vector<InputDevice*> m_devices;
  size_t m_next = 0;
  int m_loopId = -1;
  bool m_started = false;
  double m_firstFrameTime = 0;
  Vector2 m_mousePosition;  // the mouse's position after the events queued so far
};

}  // namespace engine
