#pragma once
// Screen: the size and mode of the game's window. The windowed backend installs a
// driver that applies changes to the real window; without one (headless) the values are kept as set,
// starting at 1920 x 1080 windowed.

#include <vector>

namespace engine {

// The window modes, with explicit, fixed values.
enum class FullScreenMode { ExclusiveFullScreen = 0, FullScreenWindow = 1, MaximizedWindow = 2, Windowed = 3 };

struct Resolution {
  int width = 0;
  int height = 0;
  int refreshRate = 60;
  friend bool operator==(const Resolution&, const Resolution&) = default;
};

// What the windowed backend implements.
class ScreenDriver {
 public:
  virtual ~ScreenDriver() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual FullScreenMode Mode() const = 0;
  // Applies a size and mode; returns false (and the driver logs why) when the window refused it.
  virtual bool SetResolution(int width, int height, FullScreenMode mode) = 0;
  virtual std::vector<Resolution> Resolutions() const = 0;
  virtual Resolution CurrentResolution() const = 0;
};

class Screen {
 public:
  // Size of the drawable area in pixels.
  static int Width();
  static int Height();
  // Changes the size and mode; sizes below 1 throw ArgumentOutOfRangeException.
  static void SetResolution(int width, int height, FullScreenMode mode);
  // The flag form: true is the full-screen window (borderless desktop), false a window.
  static void SetResolution(int width, int height, bool fullScreen);
  // True in any mode but Windowed.
  static bool FullScreen();
  // Switches between the full-screen window and a window, keeping the size.
  static void SetFullScreen(bool fullScreen);
  static engine::FullScreenMode GetFullScreenMode();
  static void SetFullScreenMode(engine::FullScreenMode mode);
  // The display's modes, smallest first (headless: the current size only).
  static std::vector<Resolution> Resolutions();
  // The display's current mode.
  static Resolution CurrentResolution();

  // Installs the windowed backend's driver (null: back to the headless values).
  static void SetDriver(ScreenDriver* driver);
};

}  // namespace engine
