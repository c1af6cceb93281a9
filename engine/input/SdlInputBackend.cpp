/*
 * Translates SDL events into input-system events for one keyboard, one mouse and the connected
 * controllers. Start fills a single shared State with the devices; HandleEvent then finds the
 * target device there, maps SDL's code to a control and queues the new value with the event's
 * time. Controllers are keyed by SDL instance id, each entry pairing the SDL handle with its
 * gamepad. A reset of the input system deletes the devices, so HandleEvent and Stop compare the
 * stored reset count before they use the pointers. Touches go to Input::ReportTouch instead of the
 * queue.
 */
#include "engine/input/SdlInputBackend.h"

#include <SDL.h>

#include <algorithm>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"

namespace engine {
namespace {

constexpr uint16_t HandheldVendorId = 0x28de;

// The handle is closed by this backend; the device is removed through the input system, or is
// already deleted if that was reset.
struct Controller {
  SDL_GameController* handle;
  Gamepad* device;
};

struct State {
  bool started = false;
  Keyboard* keyboard = nullptr;
  Mouse* mouse = nullptr;
  std::unordered_map<SDL_JoystickID, Controller> controllers;
  uint64_t resetCount = 0;  // the input system's, when the devices were added
  // Mouse motion accumulated within one input update.
  uint64_t deltaUpdate = 0;
  Vector2 delta;
};
State& S() {
  static State state;
  return state;
}

// Each range maps by offset, which needs Key to list those keys contiguously in SDL's order:
// SDL_SCANCODE_C is two past A and gives Key::A + 2. A scancode with no match gives Key::None,
// which HandleEvent drops.
Key KeyOf(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  }
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
    return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_1));
  }
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
  }
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) {
    return static_cast<Key>(static_cast<int>(Key::Numpad1) + (code - SDL_SCANCODE_KP_1));
  }
  // SDL places 0 after 9, both in the digit row and on the keypad, so the two zeros fall outside
  // the ranges above and are mapped singly.
  switch (code) {
    case SDL_SCANCODE_0: return Key::Digit0;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN: return Key::Enter;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_GRAVE: return Key::Backquote;
    case SDL_SCANCODE_APOSTROPHE: return Key::Quote;
    case SDL_SCANCODE_SEMICOLON: return Key::Semicolon;
    case SDL_SCANCODE_COMMA: return Key::Comma;
    case SDL_SCANCODE_PERIOD: return Key::Period;
    case SDL_SCANCODE_SLASH: return Key::Slash;
    case SDL_SCANCODE_BACKSLASH: return Key::Backslash;
    case SDL_SCANCODE_LEFTBRACKET: return Key::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return Key::RightBracket;
    case SDL_SCANCODE_MINUS: return Key::Minus;
    case SDL_SCANCODE_EQUALS: return Key::Equals;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
    case SDL_SCANCODE_LGUI: return Key::LeftMeta;
    case SDL_SCANCODE_RGUI: return Key::RightMeta;
    case SDL_SCANCODE_APPLICATION: return Key::ContextMenu;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_LEFT: return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT: return Key::RightArrow;
    case SDL_SCANCODE_UP: return Key::UpArrow;
    case SDL_SCANCODE_DOWN: return Key::DownArrow;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
    case SDL_SCANCODE_PAGEUP: return Key::PageUp;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_INSERT: return Key::Insert;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_CAPSLOCK: return Key::CapsLock;
    case SDL_SCANCODE_NUMLOCKCLEAR: return Key::NumLock;
    case SDL_SCANCODE_PRINTSCREEN: return Key::PrintScreen;
    case SDL_SCANCODE_SCROLLLOCK: return Key::ScrollLock;
    case SDL_SCANCODE_PAUSE: return Key::Pause;
    case SDL_SCANCODE_KP_ENTER: return Key::NumpadEnter;
    case SDL_SCANCODE_KP_DIVIDE: return Key::NumpadDivide;
    case SDL_SCANCODE_KP_MULTIPLY: return Key::NumpadMultiply;
    case SDL_SCANCODE_KP_PLUS: return Key::NumpadPlus;
    case SDL_SCANCODE_KP_MINUS: return Key::NumpadMinus;
    case SDL_SCANCODE_KP_PERIOD: return Key::NumpadPeriod;
    case SDL_SCANCODE_KP_EQUALS: return Key::NumpadEquals;
    case SDL_SCANCODE_KP_0: return Key::Numpad0;
    default: return Key::None;
  }
}

// Returns null for a button that is not mapped, and HandleEvent then ignores the event. The
// d-pad's children are taken in the order up, down, left, right.
InputControl* ButtonOf(Gamepad& g, uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return &g.ButtonSouth();
    case SDL_CONTROLLER_BUTTON_B: return &g.ButtonEast();
    case SDL_CONTROLLER_BUTTON_X: return &g.ButtonWest();
    case SDL_CONTROLLER_BUTTON_Y: return &g.ButtonNorth();
    case SDL_CONTROLLER_BUTTON_BACK: return &g.SelectButton();
    case SDL_CONTROLLER_BUTTON_START: return &g.StartButton();
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return &g.LeftStickButton();
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return &g.RightStickButton();
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return &g.LeftShoulder();
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return &g.RightShoulder();
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return g.Dpad().Children()[0];
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return g.Dpad().Children()[1];
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return g.Dpad().Children()[2];
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return g.Dpad().Children()[3];
    default: return nullptr;
  }
}

// An axis control and its value from SDL's raw axis value.
std::pair<InputControl*, float> AxisOf(Gamepad& g, uint8_t axis, int16_t raw) {
  // SDL's range is lopsided: 32767 gives 1, but -32768 gives about -1.00003, so the low end is
  // clamped to -1.
  const float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return {g.LeftStick().Children()[0], v};
    case SDL_CONTROLLER_AXIS_LEFTY: return {g.LeftStick().Children()[1], -v};  // SDL's y points down
    case SDL_CONTROLLER_AXIS_RIGHTX: return {g.RightStick().Children()[0], v};
    case SDL_CONTROLLER_AXIS_RIGHTY: return {g.RightStick().Children()[1], -v};
    // Triggers run from 0 at rest to 1, so a negative value is cut to 0.
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return {&g.LeftTrigger(), std::max(0.0f, v)};
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return {&g.RightTrigger(), std::max(0.0f, v)};
    default: return {nullptr, 0.0f};
  }
}

// SDL timestamps are in milliseconds, so 1500 becomes 1.5 seconds.
double EventTime(uint32_t timestampMs) { return timestampMs / 1000.0; }

// Takes a device index, which is a position in SDL's current joystick list, and stores the
// controller under its instance id, which stays the same while it is plugged in. Joysticks without
// a game-controller mapping are passed over.
void OpenController(int joystickIndex) {
  State& s = S();
  if (!SDL_IsGameController(joystickIndex)) return;
  SDL_GameController* handle = SDL_GameControllerOpen(joystickIndex);
  if (!handle) {
    Log::Warning(fmt::format("Cannot open game controller {}: {}", joystickIndex, SDL_GetError()));
    return;
  }
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
  // SDL also sends an added event for controllers present at start, which AddDevices has already
  // opened. Opening one again only raises SDL's reference count, so this close gives back the
  // extra reference and the stored handle stays valid.
  if (s.controllers.count(id)) {
    SDL_GameControllerClose(handle);
    return;
  }
  const GamepadFamily family =
      SdlInputBackend::FamilyOf(SDL_GameControllerGetType(handle), SDL_GameControllerGetVendor(handle));
  const char* name = SDL_GameControllerName(handle);
  Gamepad& pad = InputSystem::AddDevice<Gamepad>(family, name ? name : "Gamepad");
  s.controllers[id] = Controller{handle, &pad};
}

void CloseController(SDL_JoystickID id) {
  State& s = S();
  auto it = s.controllers.find(id);
  if (it == s.controllers.end()) return;
  // Copied out first, because erasing the entry destroys the only record of the device.
  Gamepad* device = it->second.device;
  SDL_GameControllerClose(it->second.handle);
  s.controllers.erase(it);
  InputSystem::RemoveDevice(*device);
}

Gamepad* PadOf(SDL_JoystickID id) {
  auto it = S().controllers.find(id);
  return it == S().controllers.end() ? nullptr : it->second.device;
}

float WindowHeight(uint32_t windowId) {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  int w = 0, h = 0;
  if (window) SDL_GetWindowSize(window, &w, &h);
  return static_cast<float>(h);
}

// Closes the controllers without touching their devices (deleted by a reset).
void CloseHandles() {
  for (const auto& [id, c] : S().controllers) SDL_GameControllerClose(c.handle);
  // The map must be emptied too: OpenController skips an id it still finds there, and after a
  // reset that controller would get no new gamepad.
  S().controllers.clear();
}

void AddDevices() {
  State& s = S();
  // Records which reset the new devices belong to; HandleEvent adds them again once the count has
  // changed.
  s.resetCount = InputSystem::ResetCount();
  s.keyboard = &InputSystem::AddDevice<Keyboard>();
  s.mouse = &InputSystem::AddDevice<Mouse>();
  for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
}

}  // namespace

GamepadFamily SdlInputBackend::FamilyOf(int sdlControllerType, uint16_t vendorId) {
  // Tested before the type, so a pad with this vendor id is SteamDeck whatever type SDL reports
  // for it.
  if (vendorId == HandheldVendorId) return GamepadFamily::SteamDeck;
  switch (sdlControllerType) {
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE: return GamepadFamily::XInput;
    case SDL_CONTROLLER_TYPE_PS3: return GamepadFamily::DualShock3;
    case SDL_CONTROLLER_TYPE_PS4: return GamepadFamily::DualShock4;
    case SDL_CONTROLLER_TYPE_PS5: return GamepadFamily::DualSense;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO: return GamepadFamily::SwitchPro;
    default: return GamepadFamily::Other;
  }
}

bool SdlInputBackend::Start() {
  State& s = S();
  if (s.started) return true;
  // Face buttons by position, so bindings can say which one confirms on each family.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    Log::Error(fmt::format("Cannot start SDL game controllers: {}", SDL_GetError()));
    return false;
  }
  // Mappings are loaded before AddDevices, since a controller known only from this file would
  // otherwise fail SDL_IsGameController and be skipped. An unreadable file costs a warning, not
  // the start.
  if (const char* file = SDL_getenv("SDL_GAMECONTROLLERCONFIG_FILE")) {
    if (SDL_GameControllerAddMappingsFromFile(file) < 0) {
      Log::Warning(fmt::format("Cannot read game controller mappings '{}': {}", file, SDL_GetError()));
    }
  }
  s.started = true;
  AddDevices();
  // Locked uses SDL's relative mode, in which motion is still reported when the cursor could move
  // no further.
  Cursor::SetPlatformHook([](CursorLockMode mode, bool visible) {
    SDL_SetRelativeMouseMode(mode == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
  });
  return true;
}

void SdlInputBackend::Stop() {
  State& s = S();
  if (!s.started) return;
  Cursor::SetPlatformHook(nullptr);
  // Devices are removed only if no reset has happened since they were added. After a reset the
  // stored pointers are stale, so only the SDL handles are closed.
  if (s.resetCount == InputSystem::ResetCount()) {
    // The ids are copied because CloseController erases from the map, which would invalidate the
    // iterator of a loop over it.
    std::vector<SDL_JoystickID> ids;
    for (const auto& [id, c] : s.controllers) ids.push_back(id);
    for (SDL_JoystickID id : ids) CloseController(id);
    InputSystem::RemoveDevice(*s.keyboard);
    InputSystem::RemoveDevice(*s.mouse);
  } else {
    CloseHandles();
  }
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  s = State{};
}

bool SdlInputBackend::IsStarted() { return S().started; }

void SdlInputBackend::HandleEvent(const SDL_Event& e) {
  State& s = S();
  if (!s.started) return;
  // A new play resets the input system and deletes its devices; add ours again.
  if (s.resetCount != InputSystem::ResetCount()) {
    CloseHandles();
    AddDevices();
  }
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat would queue further presses for a key that is already down.
      if (e.key.repeat) return;
      const Key key = KeyOf(e.key.keysym.scancode);
      // KeyControl throws for Key::None, so unmapped keys have to leave here.
      if (key == Key::None) return;
      InputSystem::QueueDeltaState(*s.keyboard, {{s.keyboard->KeyControl(key).StateIndex(),
                                                  e.type == SDL_KEYDOWN ? 1.0f : 0.0f}},
                                   EventTime(e.key.timestamp));
      return;
    }
    case SDL_TEXTINPUT: {
      // One event per code point of the UTF-8 text (a Cyrillic or Japanese character is several bytes).
      const std::u16string units = Text::ToUtf16(e.text.text);
      for (size_t i = 0; i < units.size(); ++i) {
        uint32_t cp = units[i];
        // Joins a surrogate pair into one code point and skips its second half: 0xD83D, 0xDE00
        // gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < units.size()) cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00u);
        InputEvent text;
        text.type = InputEventType::Text;
        text.deviceId = s.keyboard->DeviceId();
        text.time = EventTime(e.text.timestamp);
        text.text = cp;
        InputSystem::QueueEvent(std::move(text));
      }
      return;
    }
    case SDL_MOUSEMOTION: {
      // The sum restarts when the input update count has changed since the last motion event.
      if (s.deltaUpdate != InputSystem::UpdateCount()) {
        s.deltaUpdate = InputSystem::UpdateCount();
        s.delta = Vector2::Zero();
      }
      // Each event carries the sum so far, because a queued value replaces the control's value:
      // motions of 3 and 4 within one update queue 3, then 7. SDL's y grows downwards, hence the
      // minus sign.
      s.delta += Vector2(static_cast<float>(e.motion.xrel), static_cast<float>(-e.motion.yrel));
      // The height is needed to turn y upwards: in a window 600 high, SDL's y of 100 becomes 500.
      const float height = WindowHeight(e.motion.windowID);
      const auto& p = s.mouse->Position().Children();
      const auto& d = s.mouse->Delta().Children();
      InputSystem::QueueDeltaState(*s.mouse,
                                   {{p[0]->StateIndex(), static_cast<float>(e.motion.x)},
                                    {p[1]->StateIndex(), height - static_cast<float>(e.motion.y)},
                                    {d[0]->StateIndex(), s.delta.x},
                                    {d[1]->StateIndex(), s.delta.y}},
                                   EventTime(e.motion.timestamp));
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Uses the numbering of Mouse::Button. Further buttons stay at -1 and are ignored, as Button
      // would throw for them.
      int index = -1;
      if (e.button.button == SDL_BUTTON_LEFT) index = 0;
      if (e.button.button == SDL_BUTTON_RIGHT) index = 1;
      if (e.button.button == SDL_BUTTON_MIDDLE) index = 2;
      if (index < 0) return;
      InputSystem::QueueDeltaState(*s.mouse, {{s.mouse->Button(index).StateIndex(),
                                               e.type == SDL_MOUSEBUTTONDOWN ? 1.0f : 0.0f}},
                                   EventTime(e.button.timestamp));
      return;
    }
    case SDL_MOUSEWHEEL: {
      const auto& w = s.mouse->Scroll().Children();
      // SDL reports a flipped wheel with the sign reversed, so multiplying by -1 restores the
      // usual direction. The precise values keep fractions of a notch.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      InputSystem::QueueDeltaState(*s.mouse, {{w[0]->StateIndex(), e.wheel.preciseX * flip},
                                              {w[1]->StateIndex(), e.wheel.preciseY * flip}},
                                   EventTime(e.wheel.timestamp));
      return;
    }
    // The which field is a device index here, but an instance id in the removed event and in the
    // button and axis events below.
    case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); return;
    case SDL_CONTROLLERDEVICEREMOVED: CloseController(e.cdevice.which); return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Gamepad* pad = PadOf(e.cbutton.which);
      InputControl* control = pad ? ButtonOf(*pad, e.cbutton.button) : nullptr;
      if (!control) return;
      InputSystem::QueueDeltaState(*pad, {{control->StateIndex(), e.cbutton.state == SDL_PRESSED ? 1.0f : 0.0f}},
                                   EventTime(e.cbutton.timestamp));
      return;
    }
    case SDL_CONTROLLERAXISMOTION: {
      Gamepad* pad = PadOf(e.caxis.which);
      if (!pad) return;
      const auto [control, value] = AxisOf(*pad, e.caxis.axis, e.caxis.value);
      if (!control) return;
      InputSystem::QueueDeltaState(*pad, {{control->StateIndex(), value}}, EventTime(e.caxis.timestamp));
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      SDL_Window* window = SDL_GetWindowFromID(e.tfinger.windowID);
      // Finger positions are fractions of the window, so they are scaled to pixels and y is turned
      // upwards: y 0.25 in a window 600 high gives 450. If no window is found, the size stays 1 by
      // 1 and the result remains a fraction.
      int w = 1, h = 1;
      if (window) SDL_GetWindowSize(window, &w, &h);
      Input::ReportTouch(static_cast<int>(e.tfinger.fingerId),
                         {e.tfinger.x * static_cast<float>(w), (1.0f - e.tfinger.y) * static_cast<float>(h)},
                         e.type != SDL_FINGERUP);
      return;
    }
    default: return;
  }
}

}  // namespace engine
