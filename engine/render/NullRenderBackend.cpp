#include "engine/render/NullRenderBackend.h"

#include "engine/render/Mesh.h"

namespace engine {

void NullRenderBackend::Render(const RenderFrame& frame) {
  ++m_frames;
  int draws = 0, triangles = 0;
  for (size_t p = 0; p < frame.passCount; ++p) {
    const CameraPass& pass = frame.passes[p];
    for (const auto* list : {&pass.opaque, &pass.transparent}) {
      for (const DrawItem& item : *list) {
        ++draws;
        const size_t indices = item.mesh ? item.mesh->Triangles().size() : item.indexCount;
        triangles += static_cast<int>(indices / 3);
      }
    }
  }
  m_lastDraws = draws;
  m_lastTriangles = triangles;
}

bool NullRenderBackend::ReadPixels(Texture2D&) { return false; }

}  // namespace engine
