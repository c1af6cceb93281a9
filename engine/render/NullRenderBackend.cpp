/*
 * Walks every pass and interface batch of a frame just to count, then stores the totals for the
 * getters to return.
 */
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
        // Without a mesh the item is a range of dynamic geometry and carries its own index count;
        // 36 indices count as 12 triangles either way.
        const size_t indices = item.mesh ? item.mesh->Triangles().size() : item.indexCount;
        triangles += static_cast<int>(indices / 3);
      }
    }
  }
  // The user interface is walked as the OpenGL backend draws it: one draw per batch.
  int uiDraws = 0;
  if (frame.ui) {
    for (const UiBatch& batch : frame.ui->batches) {
      if (batch.indexCount == 0) continue;
      ++uiDraws;
      triangles += static_cast<int>(batch.indexCount / 3);
    }
  }
  m_lastUiDraws = uiDraws;
  m_lastDraws = draws + uiDraws;
  m_lastTriangles = triangles;
}

bool NullRenderBackend::ReadPixels(Texture2D&) { return false; }

}  // namespace engine
