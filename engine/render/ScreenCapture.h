#pragma once
// ScreenCapture: the screen's pixels at the end of the frame, after every camera has drawn.

#include <filesystem>
#include <functional>

#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

class ScreenCapture {
 public:
  // Writes this frame's picture to a PNG file at the end of the frame. done (optional) receives
  // whether it was written; a failure (no pixels headless, a file that cannot be written, nothing
  // playing, play stopping first) is logged.
  static void CaptureScreenshot(const std::filesystem::path& file, std::function<void(bool)> done = {});
  // The picture drawn so far this frame as a texture of the screen's size (call at the end of the
  // frame); null, with an error logged, when the backend keeps no pixels.
  static Ref<Texture2D> CaptureScreenshotAsTexture();
};

}  // namespace engine
