#pragma once
// The mouse cursor: lock mode and visibility. The desktop
// backend applies them to the window (a locked cursor is held in place and reports relative
// motion); headless runs only keep the values. Reset when play starts (none, visible).

#include <cstdint>
#include <functional>

namespace engine {

enum class CursorLockMode : uint8_t { None, Locked, Confined };

class Cursor {
 public:
  static CursorLockMode LockState();
  static void SetLockState(CursorLockMode mode);
  static bool Visible();
  static void SetVisible(bool visible);
  // The backend's hook, called with the new lock mode and visibility on every change.
  static void SetPlatformHook(std::function<void(CursorLockMode, bool)> hook);
  static void Reset();
};

}  // namespace engine
