#pragma once
// RenderSystem: once per frame, at the Render phase, gathers the enabled cameras, lights and renderers
// into a RenderFrame and hands it to the current backend; then runs the queued screen captures at the
// end of the frame. It joins each engine's player loop the first time a camera, light or renderer is
// enabled (or a capture is asked for). Without a backend installed it uses the null backend.

#include <memory>

#include "engine/render/RenderFrame.h"

namespace engine {

class NullRenderBackend;

class RenderSystem {
 public:
  // Joins the running engine's player loop, once per engine.
  static void EnsureRegistered();
  // Installs a backend (the windowed app's OpenGL renderer); null: the null backend.
  static void SetBackend(std::shared_ptr<RenderBackend> backend);
  static RenderBackend& Backend();
  // The frame most recently handed to the backend.
  static const RenderFrame& LastFrame();
  // Gathers the scene into frame for a screen of width x height pixels (what the Render phase does).
  static void BuildFrame(RenderFrame& frame, int width, int height);
  // The user interface drawn after the cameras (its owner keeps it alive; null: none). Rendering runs
  // once the UI toolkit calls EnsureRegistered, with or without a camera.
  static void SetUserInterface(const UiDrawList* list);
  // Gathers and draws one frame now (the Render phase's work).
  static void RenderNow();
};

}  // namespace engine
