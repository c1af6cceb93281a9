/*
 * Draws a texture as one quad through its coordinate rectangle, and marks for rebuilding what a
 * setter changed.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void RawImage::Reflect(Reflector& r) {
  Graphic::Reflect(r);
  r.Field("m_Texture", m_texture);
  r.Field("m_UVRect", m_uvRect);
}

void RawImage::SetTexture(Texture2D* texture) {
  if (texture == m_texture.Get()) return;
  m_texture = Ref<Texture2D>(texture);
  SetAllDirty();
}

void RawImage::SetUvRect(const engine::Rect& rect) {
  m_uvRect = rect;
  SetVerticesDirty();
}

void RawImage::SetNativeSize() {
  if (auto* rt = GetRectTransform(); rt && m_texture) {
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, PreferredWidth());
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, PreferredHeight());
  }
}

void RawImage::OnPopulateMesh(VertexHelper& vh, const engine::Rect& rect) { vh.AddQuad(rect, m_uvRect, VertexColor()); }

}  // namespace engine::ui
