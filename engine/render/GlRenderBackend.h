#pragma once
// GlRenderBackend: draws RenderFrames with OpenGL 3.3 core (entry points through libepoxy) into the
// current context's default framebuffer. Construct and destroy it with its context current. Meshes and
// textures upload on first use and again when their version changes; entries unused for a while are freed.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/RenderFrame.h"

namespace engine {

class GlRenderBackend final : public RenderBackend {
 public:
  // Compiles the shaders; throws InvalidOperationException (with the driver's log) when they fail.
  GlRenderBackend();
  ~GlRenderBackend() override;
  GlRenderBackend(const GlRenderBackend&) = delete;
  GlRenderBackend& operator=(const GlRenderBackend&) = delete;

  void Render(const RenderFrame& frame) override;
  bool ReadPixels(Texture2D& target) override;

  // The driver's renderer string ("llvmpipe ...", for the log).
  std::string RendererName() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
