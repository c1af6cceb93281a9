#pragma once
// Canvas: the root of a tree of user-interface objects. A root canvas in screen space covers the
// screen (overlay) or its camera's pixel rectangle (camera mode); its rectangle is the covered area
// divided by the scale factor (set by a CanvasScaler on the same object, else 1), so children lay
// out in reference units while the world space of the canvas is screen pixels. Root canvases draw in
// sorting order (higher on top), after every camera. A canvas below another canvas is part of it.

#include "engine/core/Behaviour.h"
#include "engine/core/Rect.h"
#include "engine/render/Camera.h"

namespace engine::ui {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas final : public Behaviour {
 public:
  std::string_view TypeName() const override { return "Canvas"; }
  void Reflect(Reflector& r) override;

  engine::ui::RenderMode RenderMode() const noexcept { return m_renderMode; }
  void SetRenderMode(engine::ui::RenderMode mode);
  Camera* WorldCamera() const noexcept { return m_worldCamera.Get(); }
  void SetWorldCamera(Camera* camera);
  int SortingOrder() const noexcept { return m_sortingOrder; }
  void SetSortingOrder(int order);
  // The scale from reference units to pixels (a root canvas's; a nested canvas reports its root's).
  float ScaleFactor() const;
  void SetScaleFactor(float factor);
  // Pixels per unit of sprites at native size.
  float ReferencePixelsPerUnit() const noexcept { return m_referencePixelsPerUnit; }
  void SetReferencePixelsPerUnit(float value) { m_referencePixelsPerUnit = value; }

  // True when no enabled canvas is above this one.
  bool IsRootCanvas() const;
  Canvas* RootCanvas();
  RectTransform* GetRectTransform() const;
  // The area a root canvas covers, in pixels (bottom left origin).
  engine::Rect PixelRect() const;

  // Engine use: sizes a root canvas to its screen area and scale; true when anything changed.
  bool UpdateRootRect(int screenWidth, int screenHeight);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::ui::RenderMode m_renderMode = engine::ui::RenderMode::ScreenSpaceOverlay;
  Ref<Camera> m_worldCamera;
  int m_sortingOrder = 0;
  float m_referencePixelsPerUnit = 100.0f;
  float m_scaleFactor = 1.0f;
  int m_lastWidth = -1, m_lastHeight = -1;
  mutable Canvas* m_root = nullptr;  // found at m_rootGeneration of the hierarchy
  mutable uint64_t m_rootGeneration = 0;
};

}  // namespace engine::ui
