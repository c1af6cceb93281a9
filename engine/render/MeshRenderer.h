#pragma once
// MeshRenderer: draws the mesh of the MeshFilter on its object with its first material.

#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
 public:
  ENGINE_TYPE_NAME(MeshRenderer)
};

}  // namespace engine
