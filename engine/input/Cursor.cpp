/*
 * Holds the cursor's lock mode and visibility in one static state and passes changes on to the
 * platform hook; setting the value already held does nothing.
 */
#include "engine/input/Cursor.h"

#include "engine/core/StaticState.h"

namespace engine {
namespace {
struct State {
  CursorLockMode lockState = CursorLockMode::None;
  bool visible = true;
};
State& S() {
  static State state;
  // The static initialiser registers Reset once, on the first use of the state.
  static const bool registered = (RegisterStaticReset(&Cursor::Reset), true);
  (void)registered;
  return state;
}
std::function<void(CursorLockMode, bool)>& Hook() {
  static std::function<void(CursorLockMode, bool)> hook;
  return hook;
}
void Apply() {
  if (Hook()) Hook()(S().lockState, S().visible);
}
}  // namespace

CursorLockMode Cursor::LockState() { return S().lockState; }
void Cursor::SetLockState(CursorLockMode mode) {
  if (S().lockState == mode) return;
  S().lockState = mode;
  Apply();
}
bool Cursor::Visible() { return S().visible; }
void Cursor::SetVisible(bool visible) {
  if (S().visible == visible) return;
  S().visible = visible;
  Apply();
}
// Installing a hook does not call it; it first hears the state at the next change or Reset.
void Cursor::SetPlatformHook(std::function<void(CursorLockMode, bool)> hook) { Hook() = std::move(hook); }
void Cursor::Reset() {
  // The hook is stored apart from State, so it survives the reset and is told the defaults.
  S() = State{};
  Apply();
}

}  // namespace engine
