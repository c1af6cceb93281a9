#pragma once
// Registers the renderer's material properties with the animated properties (RendererAnimation.cpp).

namespace engine {

void RegisterRendererAnimation();

}  // namespace engine
