/*
 * Answers size and mode queries from one of two sources: the installed driver when there is one,
 * otherwise the values held in a single function-local state. The size and mode setters all end in
 * the SetResolution overload that takes a mode, so its size check covers each of them. While a
 * driver is installed the stored values are not updated, so removing it brings back what was
 * stored before.
 */
#include "engine/render/Screen.h"

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/core/StaticState.h"

namespace engine {
namespace {
struct ScreenState {
  ScreenDriver* driver = nullptr;
  int width = 1920;
  int height = 1080;
  FullScreenMode mode = FullScreenMode::Windowed;
};
ScreenState& State() {
  static ScreenState s;
  return s;
}
// Each play starts with the headless defaults; an installed driver stays (the window outlives plays).
void ResetScreen() {
  // Saved first, because assigning a fresh ScreenState also nulls the pointer.
  ScreenDriver* driver = State().driver;
  State() = ScreenState{};
  State().driver = driver;
}
// The comma expression registers the reset during static initialisation and yields true as the
// value to store.
const bool g_resetRegistered = (RegisterStaticReset(&ResetScreen), true);
}  // namespace

int Screen::Width() { return State().driver ? State().driver->Width() : State().width; }
int Screen::Height() { return State().driver ? State().driver->Height() : State().height; }

void Screen::SetResolution(int width, int height, FullScreenMode mode) {
  if (width < 1 || height < 1) {
    throw ArgumentOutOfRangeException(fmt::format("screen size {}x{} must be at least 1x1", width, height));
  }
  auto& s = State();
  if (s.driver) {
    s.driver->SetResolution(width, height, mode);
    return;
  }
  s.width = width;
  s.height = height;
  s.mode = mode;
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
  // The flag reaches only two of the four modes: passing false from MaximizedWindow ends in
  // Windowed.
  SetResolution(width, height, fullScreen ? FullScreenMode::FullScreenWindow : FullScreenMode::Windowed);
}

bool Screen::FullScreen() { return GetFullScreenMode() != FullScreenMode::Windowed; }
void Screen::SetFullScreen(bool fullScreen) {
  SetResolution(Width(), Height(), fullScreen);
}
FullScreenMode Screen::GetFullScreenMode() { return State().driver ? State().driver->Mode() : State().mode; }
void Screen::SetFullScreenMode(FullScreenMode mode) { SetResolution(Width(), Height(), mode); }

std::vector<Resolution> Screen::Resolutions() {
  if (State().driver) return State().driver->Resolutions();
  return {CurrentResolution()};
}
Resolution Screen::CurrentResolution() {
  if (State().driver) return State().driver->CurrentResolution();
  // With no display to ask, the refresh rate is a fixed 60.
  return {State().width, State().height, 60};
}

void Screen::SetDriver(ScreenDriver* driver) { State().driver = driver; }

}  // namespace engine
