/*
 * Answers polling calls by asking the current keyboard, mouse or gamepad at the time of the call,
 * so key, button and axis state is not stored here. Touches are the exception: ReportTouch queues
 * raw finger reports, and AdvanceLegacyTouches folds them into the touch list once per input
 * update. TouchCount and GetTouch therefore see a list that stays the same between updates.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/core/StaticState.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"

namespace engine {
namespace {
struct Finger {
  int id;
  Vector2 position;
  bool down;
};
struct TouchState {
  std::vector<Touch> touches;
  std::vector<Finger> reports;
};
// Declared ahead because T() registers it while its body calls T(). It drops both the touches and
// the reports still queued.
void ResetTouches();
TouchState& T() {
  static TouchState state;
  static const bool registered = (RegisterStaticReset(&ResetTouches), true);
  (void)registered;
  return state;
}
void ResetTouches() { T() = TouchState{}; }

// Two keys for the same side count once, and opposite sides cancel: LeftArrow with D gives 1 - 1 =
// 0.
float KeyAxis(Key negative, Key positive, Key negative2, Key positive2) {
  return (Input::GetKey(positive) || Input::GetKey(positive2) ? 1.0f : 0.0f) -
         (Input::GetKey(negative) || Input::GetKey(negative2) ? 1.0f : 0.0f);
}
}  // namespace

// Called at the start of every input update.
void AdvanceLegacyTouches() {
  TouchState& s = T();
  // An ended touch stays readable for one full update and is dropped here at the start of the
  // next.
  std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : s.touches) {
    // Touches without a new report are left like this; the reports below overwrite it.
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2::Zero();
  }
  for (const Finger& f : s.reports) {
    auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == f.id; });
    if (it == s.touches.end()) {
      // A lift for a finger that is not being tracked is ignored.
      if (f.down) s.touches.push_back(Touch{f.id, f.position, Vector2::Zero(), TouchPhase::Began});
      continue;
    }
    // Deltas add up over several reports in one update. A finger that lands at (10, 10) and then
    // reports (14, 10) has deltaPosition (4, 0) and still shows Began, so the start of the touch
    // is not hidden by Moved.
    it->deltaPosition += f.position - it->position;
    it->position = f.position;
    if (!f.down) {
      it->phase = TouchPhase::Ended;
    } else if (it->phase != TouchPhase::Began && (it->deltaPosition.x != 0 || it->deltaPosition.y != 0)) {
      it->phase = TouchPhase::Moved;
    }
  }
  s.reports.clear();
}

void Input::ReportTouch(int fingerId, Vector2 position, bool down) {
  InputSystem::EnsureUpdateRegistered();
  T().reports.push_back(Finger{fingerId, position, down});
}

bool Input::GetKey(Key key) {
  Keyboard* k = Keyboard::Current();
  return k && k->KeyControl(key).IsPressed();
}
bool Input::GetKeyDown(Key key) {
  Keyboard* k = Keyboard::Current();
  return k && k->KeyControl(key).WasPressedThisFrame();
}
bool Input::GetKeyUp(Key key) {
  Keyboard* k = Keyboard::Current();
  return k && k->KeyControl(key).WasReleasedThisFrame();
}

bool Input::AnyKey() {
  if (Keyboard* k = Keyboard::Current()) {
    for (InputControl* c : k->AllControls()) {
      if (c->IsPressed()) return true;
    }
  }
  if (Mouse* m = Mouse::Current()) {
    for (int i = 0; i < 3; ++i) {
      if (m->Button(i).IsPressed()) return true;
    }
  }
  return false;
}

bool Input::GetMouseButton(int button) {
  // Checked before looking for a mouse, so a bad index throws even when none is connected.
  if (button < 0 || button > 2) throw ArgumentOutOfRangeException("Mouse buttons are 0, 1 and 2");
  Mouse* m = Mouse::Current();
  return m && m->Button(button).IsPressed();
}
bool Input::GetMouseButtonDown(int button) {
  if (button < 0 || button > 2) throw ArgumentOutOfRangeException("Mouse buttons are 0, 1 and 2");
  Mouse* m = Mouse::Current();
  return m && m->Button(button).WasPressedThisFrame();
}
bool Input::GetMouseButtonUp(int button) {
  if (button < 0 || button > 2) throw ArgumentOutOfRangeException("Mouse buttons are 0, 1 and 2");
  Mouse* m = Mouse::Current();
  return m && m->Button(button).WasReleasedThisFrame();
}

Vector3 Input::MousePosition() {
  Mouse* m = Mouse::Current();
  if (!m) return Vector3::Zero();
  const Vector2 p = m->Position().ReadVector2();
  return {p.x, p.y, 0.0f};
}

float Input::GetAxisRaw(std::string_view axisName) {
  if (axisName == "Horizontal" || axisName == "Vertical") {
    const bool horizontal = axisName == "Horizontal";
    const float keys = horizontal ? KeyAxis(Key::LeftArrow, Key::RightArrow, Key::A, Key::D)
                                  : KeyAxis(Key::DownArrow, Key::UpArrow, Key::S, Key::W);
    // Keys win over the stick. Opposite keys that cancel to 0 count as no key input, so the stick
    // is read then.
    if (keys != 0.0f) return keys;
    Gamepad* g = Gamepad::Current();
    if (!g) return 0.0f;
    const Vector2 stick = g->LeftStick().ReadVector2();
    const float v = horizontal ? stick.x : stick.y;
    // Applied to each axis by itself and without rescaling: 0.18 becomes 0, while 0.25 stays 0.25.
    return std::fabs(v) < 0.19f ? 0.0f : v;  // the default joystick dead zone
  }
  if (axisName == "Mouse X" || axisName == "Mouse Y") {
    Mouse* m = Mouse::Current();
    if (!m) return 0.0f;
    const Vector2 d = m->Delta().ReadVector2();
    return (axisName == "Mouse X" ? d.x : d.y) * 0.1f;
  }
  if (axisName == "Mouse ScrollWheel") {
    Mouse* m = Mouse::Current();
    return m ? m->Scroll().ReadVector2().y * 0.1f : 0.0f;
  }
  // Names are compared exactly, including case, so "horizontal" ends up here.
  throw ArgumentException(fmt::format("Input Axis {} is not setup.", axisName));
}

float Input::GetAxis(std::string_view axisName) { return GetAxisRaw(axisName); }

int Input::TouchCount() { return static_cast<int>(T().touches.size()); }

Touch Input::GetTouch(int index) {
  if (index < 0 || index >= TouchCount()) throw ArgumentOutOfRangeException("Index out of bounds.");
  return T().touches[static_cast<size_t>(index)];
}

}  // namespace engine
