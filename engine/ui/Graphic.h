#pragma once
// Graphic: the base of everything a canvas draws (Image, RawImage, Text). A graphic builds its mesh in
// its rectangle's local space (OnPopulateMesh); the toolkit turns it into the canvas's world space
// (screen pixels) when the graphic is rebuilt, which happens only after a change (its colour, its
// content, its rectangle or a parent's). A raycast target receives pointer events over its rectangle.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Color32.h"
#include "engine/core/Rect.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Texture2D.h"

namespace engine::ui {

class Canvas;
class RectTransform;

// A run of a mesh's triangles drawn with one texture.
struct SubMesh {
  const Texture2D* texture = nullptr;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

// Collects a mesh in local space: vertices and triangles, in runs of one texture each (a text draws
// from the atlases of several fonts).
class VertexHelper {
 public:
  void Clear() {
    m_vertices.clear();
    m_indices.clear();
    m_subMeshes.clear();
  }
  // The triangles added from now on sample texture.
  void SetTexture(const Texture2D* texture);
  int CurrentVertCount() const noexcept { return static_cast<int>(m_vertices.size()); }
  void AddVert(Vector2 position, Color32 color, Vector2 uv) { m_vertices.push_back({position, uv, color}); }
  void AddTriangle(int a, int b, int c);
  // A quad of corners bottom left, top left, top right, bottom right with their uvs.
  void AddQuad(const engine::Rect& rect, const engine::Rect& uv, Color32 color);
  std::vector<UiVertex>& Vertices() noexcept { return m_vertices; }
  const std::vector<UiVertex>& Vertices() const noexcept { return m_vertices; }
  std::vector<uint32_t>& Indices() noexcept { return m_indices; }
  const std::vector<uint32_t>& Indices() const noexcept { return m_indices; }
  const std::vector<SubMesh>& SubMeshes() const noexcept { return m_subMeshes; }

 private:
  std::vector<UiVertex> m_vertices;
  std::vector<uint32_t> m_indices;
  std::vector<SubMesh> m_subMeshes;
};

class Graphic : public Behaviour {
 public:
  void Reflect(Reflector& r) override;

  const engine::Color& Color() const noexcept { return m_color; }
  void SetColor(const engine::Color& color);
  bool RaycastTarget() const noexcept { return m_raycastTarget; }
  void SetRaycastTarget(bool value);

  // The transition tint (a selectable's colour block) and fade alpha (a toggle's checkmark): they
  // multiply the colour when drawn, and are not saved with the graphic.
  const engine::Color& CrossFadeColor() const noexcept { return m_tint; }
  void SetCrossFadeColor(const engine::Color& tint);
  float CrossFadeAlpha() const noexcept { return m_fadeAlpha; }
  void SetCrossFadeAlpha(float alpha);

  RectTransform* GetRectTransform() const;
  // The nearest enabled canvas above (or on) this object, or null.
  Canvas* GetCanvas() const;
  // The pixel scale of the canvas it draws on (1 without one).
  float CanvasScale() const;

  // The texture its mesh samples (null: untextured).
  virtual const Texture2D* MainTexture() const { return nullptr; }

  // Marks the mesh for a rebuild at the next update; SetLayoutDirty asks for a layout pass.
  void SetVerticesDirty();
  void SetLayoutDirty();
  void SetAllDirty();

  // Engine use: rebuilds the mesh now (the toolkit's update does this for dirty graphics).
  void Rebuild();
  bool IsVerticesDirty() const noexcept { return m_verticesDirty; }
  // The mesh in world space (screen pixels for screen-space canvases).
  const std::vector<UiVertex>& WorldVertices() const noexcept { return m_mesh.Vertices(); }
  const std::vector<uint32_t>& Indices() const noexcept { return m_mesh.Indices(); }
  const std::vector<SubMesh>& SubMeshes() const noexcept { return m_mesh.SubMeshes(); }
  // The world rectangle of its RectTransform at the last rebuild.
  const engine::Rect& WorldRect() const noexcept { return m_worldRect; }
  // The bounds of its mesh at the last rebuild.
  const engine::Rect& MeshBounds() const noexcept { return m_meshBounds; }

  // True when a world-space point (screen pixels) lies in its rectangle.
  virtual bool IsRaycastLocationValid(Vector2 screenPoint) const;

 protected:
  Graphic() = default;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Builds the mesh in local space; the default is one quad over the rectangle in the colour.
  virtual void OnPopulateMesh(VertexHelper& vh, const engine::Rect& rect);
  // The colour every vertex starts from.
  Color32 VertexColor() const {
    engine::Color c = m_color * m_tint;
    c.a *= m_fadeAlpha;
    return Color32(c);
  }

 private:
  friend class UiSystem;
  engine::Color m_color = engine::Color::White();
  engine::Color m_tint = engine::Color::White();
  float m_fadeAlpha = 1;
  bool m_raycastTarget = true;
  bool m_verticesDirty = true;
  bool m_registered = false;
  VertexHelper m_mesh;
  mutable Canvas* m_canvas = nullptr;  // found at m_canvasGeneration of the hierarchy
  mutable uint64_t m_canvasGeneration = 0;
  mutable float m_canvasScale = 1;
  engine::Rect m_worldRect;
  engine::Rect m_meshBounds;
};

}  // namespace engine::ui
