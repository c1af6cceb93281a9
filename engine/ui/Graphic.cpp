/*
 * Keeps each graphic's mesh in step with its state by marking it dirty and rebuilding it later. A
 * setter that changes the look calls SetVerticesDirty, which queues the graphic with UiSystem
 * while it is enabled. Rebuild then fills the VertexHelper in local space and moves the vertices
 * to world space. OnEnable must register the graphic before queueing it, since an unregistered one
 * only keeps its flag.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

// An empty last run takes the new texture instead of being left behind; its first index still
// holds because no triangle was added since.
void VertexHelper::SetTexture(const Texture2D* texture) {
  if (!m_subMeshes.empty() && m_subMeshes.back().texture == texture) return;
  if (!m_subMeshes.empty() && m_subMeshes.back().indexCount == 0) {
    m_subMeshes.back().texture = texture;
    return;
  }
  m_subMeshes.push_back({texture, static_cast<uint32_t>(m_indices.size()), 0});
}

void VertexHelper::AddTriangle(int a, int b, int c) {
  if (m_subMeshes.empty()) m_subMeshes.push_back({nullptr, static_cast<uint32_t>(m_indices.size()), 0});
  m_subMeshes.back().indexCount += 3;
  m_indices.push_back(static_cast<uint32_t>(a));
  m_indices.push_back(static_cast<uint32_t>(b));
  m_indices.push_back(static_cast<uint32_t>(c));
}

// Indices count from the start of the whole mesh: with 4 vertices already present, the triangles
// are 4, 5, 6 and 6, 7, 4.
void VertexHelper::AddQuad(const engine::Rect& rect, const engine::Rect& uv, Color32 color) {
  const int start = CurrentVertCount();
  AddVert({rect.XMin(), rect.YMin()}, color, {uv.XMin(), uv.YMin()});
  AddVert({rect.XMin(), rect.YMax()}, color, {uv.XMin(), uv.YMax()});
  AddVert({rect.XMax(), rect.YMax()}, color, {uv.XMax(), uv.YMax()});
  AddVert({rect.XMax(), rect.YMin()}, color, {uv.XMax(), uv.YMin()});
  AddTriangle(start, start + 1, start + 2);
  AddTriangle(start + 2, start + 3, start);
}

void Graphic::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("m_Color", m_color);
  r.Field("m_RaycastTarget", m_raycastTarget);
  // Loading writes the fields directly, past the setters that would mark the change.
  if (r.Purpose() == ReflectPurpose::Load) SetAllDirty();
}

void Graphic::SetColor(const engine::Color& color) {
  if (color == m_color) return;
  m_color = color;
  SetVerticesDirty();
}

void Graphic::SetCrossFadeColor(const engine::Color& tint) {
  if (tint == m_tint) return;
  m_tint = tint;
  SetVerticesDirty();
}

void Graphic::SetCrossFadeAlpha(float alpha) {
  if (alpha == m_fadeAlpha) return;
  m_fadeAlpha = alpha;
  SetVerticesDirty();
}

void Graphic::SetRaycastTarget(bool value) {
  m_raycastTarget = value;
  UiSystem::SetBatchDirty();
}

RectTransform* Graphic::GetRectTransform() const { return dynamic_cast<RectTransform*>(GetTransform()); }

// The result is kept, null included, until the hierarchy generation changes. Disabled canvases are
// passed over in favour of one further up.
Canvas* Graphic::GetCanvas() const {
  if (m_canvasGeneration == UiSystem::HierarchyGeneration()) return m_canvas;
  m_canvas = nullptr;
  for (Transform* t = GetTransform(); t && !m_canvas; t = t->Parent()) {
    if (auto* c = t->GetGameObject()->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) m_canvas = c;
  }
  m_canvasGeneration = UiSystem::HierarchyGeneration();
  return m_canvas;
}

float Graphic::CanvasScale() const {
  Canvas* c = GetCanvas();
  return c ? c->ScaleFactor() : 1.0f;
}

void Graphic::SetVerticesDirty() {
  if (m_verticesDirty && m_registered) return;
  m_verticesDirty = true;
  if (m_registered) UiSystem::SetVerticesDirty(this);
}

void Graphic::SetLayoutDirty() { UiSystem::SetLayoutDirty(); }

void Graphic::SetAllDirty() {
  SetLayoutDirty();
  SetVerticesDirty();
}

void Graphic::OnPopulateMesh(VertexHelper& vh, const engine::Rect& rect) {
  vh.AddQuad(rect, engine::Rect(0, 0, 1, 1), VertexColor());
}

void Graphic::Rebuild() {
  // Cleared first, so a change made while the mesh is being built asks for another rebuild.
  m_verticesDirty = false;
  m_mesh.Clear();
  RectTransform* rt = GetRectTransform();
  if (!rt) return;
  const engine::Rect rect = rt->GetRect();
  m_mesh.SetTexture(MainTexture());
  OnPopulateMesh(m_mesh, rect);
  // Into the canvas's world space (every ancestor's rectangle is up to date after the layout pass).
  const Matrix4x4 m = rt->LocalToWorldMatrix();
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool first = true;
  for (UiVertex& v : m_mesh.Vertices()) {
    const Vector3 w = m.MultiplyPoint3x4(Vector3(v.position.x, v.position.y, 0));
    v.position = {w.x, w.y};
    // The first vertex seeds the bounds; starting from 0 would stretch a mesh spanning 100 to 200
    // into 0 to 200.
    if (first) {
      minX = maxX = w.x;
      minY = maxY = w.y;
      first = false;
    } else {
      minX = std::min(minX, w.x);
      maxX = std::max(maxX, w.x);
      minY = std::min(minY, w.y);
      maxY = std::max(maxY, w.y);
    }
  }
  m_meshBounds = engine::Rect::MinMaxRect(minX, minY, maxX, maxY);
  const Vector3 a = m.MultiplyPoint3x4(Vector3(rect.XMin(), rect.YMin(), 0));
  const Vector3 b = m.MultiplyPoint3x4(Vector3(rect.XMax(), rect.YMax(), 0));
  // A negative scale swaps the corners, so the smaller and larger values are picked again here.
  m_worldRect = engine::Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
  UiSystem::SetBatchDirty();
}

bool Graphic::IsRaycastLocationValid(Vector2 screenPoint) const { return m_worldRect.Contains(screenPoint); }

void Graphic::OnEnable() {
  m_registered = true;
  UiSystem::EnsureRegistered();
  UiSystem::AddGraphic(this);
  // The flag starts out true, and SetVerticesDirty returns early for a registered graphic that is
  // already dirty. Without this reset the graphic would not be queued.
  m_verticesDirty = false;
  SetVerticesDirty();
  SetLayoutDirty();
}

void Graphic::OnDisable() {
  m_registered = false;
  UiSystem::RemoveGraphic(this);
  SetLayoutDirty();
}

void Graphic::OnDestroy() {
  // OnDisable clears m_registered, so a graphic already removed there is not removed twice.
  if (m_registered) UiSystem::RemoveGraphic(this);
  m_registered = false;
}

}  // namespace engine::ui
