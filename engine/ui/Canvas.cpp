/*
 * Keeps a canvas's settings and fits the rectangle of a screen-space root canvas to its area.
 * Setters store a value and mark layout or batches dirty in UiSystem, and those that affect
 * fitting also reset the last seen width. UpdateRootRect then takes the scale from an enabled
 * CanvasScaler, if there is one, and writes anchors, size, position and scale. Enabling and
 * disabling add the canvas to UiSystem and remove it.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Canvas::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("m_RenderMode", m_renderMode);
  r.Field("m_Camera", m_worldCamera);
  r.Field("m_SortingOrder", m_sortingOrder);
  r.Field("m_ReferencePixelsPerUnit", m_referencePixelsPerUnit);
  if (r.Purpose() == ReflectPurpose::Load) UiSystem::SetLayoutDirty();
}

void Canvas::SetRenderMode(engine::ui::RenderMode mode) {
  m_renderMode = mode;
  // No real screen width equals -1, so the next UpdateRootRect reports a change.
  m_lastWidth = -1;
  UiSystem::SetLayoutDirty();
}

void Canvas::SetWorldCamera(Camera* camera) {
  m_worldCamera = Ref<Camera>(camera);
  m_lastWidth = -1;
  UiSystem::SetLayoutDirty();
}

void Canvas::SetSortingOrder(int order) {
  m_sortingOrder = order;
  UiSystem::SetBatchDirty();
}

float Canvas::ScaleFactor() const {
  // Walking the parents on each call would be costly, so the root is cached until the hierarchy
  // generation moves on.
  if (m_rootGeneration != UiSystem::HierarchyGeneration()) {
    m_root = const_cast<Canvas*>(this)->RootCanvas();
    m_rootGeneration = UiSystem::HierarchyGeneration();
  }
  return m_root && m_root != this ? m_root->m_scaleFactor : m_scaleFactor;
}

void Canvas::SetScaleFactor(float factor) {
  // Written as a negation so that NaN is rejected along with zero and negatives.
  if (!(factor > 0) || factor == m_scaleFactor) return;
  m_scaleFactor = factor;
  m_lastWidth = -1;
  UiSystem::SetLayoutDirty();
}

bool Canvas::IsRootCanvas() const {
  for (Transform* t = GetTransform()->Parent(); t; t = t->Parent()) {
    if (auto* c = t->GetGameObject()->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) return false;
  }
  return true;
}

// Keeps climbing after a match, so the outermost enabled canvas wins; with none above, the result
// is this canvas.
Canvas* Canvas::RootCanvas() {
  Canvas* root = this;
  for (Transform* t = GetTransform()->Parent(); t; t = t->Parent()) {
    if (auto* c = t->GetGameObject()->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) root = c;
  }
  return root;
}

RectTransform* Canvas::GetRectTransform() const { return dynamic_cast<RectTransform*>(GetTransform()); }

engine::Rect Canvas::PixelRect() const {
  if (m_renderMode == engine::ui::RenderMode::ScreenSpaceCamera && m_worldCamera) return m_worldCamera->PixelRect();
  return engine::Rect(0, 0, static_cast<float>(m_lastWidth < 0 ? 0 : m_lastWidth), static_cast<float>(m_lastHeight < 0 ? 0 : m_lastHeight));
}

bool Canvas::UpdateRootRect(int screenWidth, int screenHeight) {
  RectTransform* rt = GetRectTransform();
  if (!rt || m_renderMode == engine::ui::RenderMode::WorldSpace) return false;
  if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->IsActiveAndEnabled()) {
    const float f = scaler->ComputeScaleFactor(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    if (f > 0) m_scaleFactor = f;
  }
  engine::Rect area(0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
  if (m_renderMode == engine::ui::RenderMode::ScreenSpaceCamera && m_worldCamera) area = m_worldCamera->PixelRect();
  // Must be computed before the last size and the scale are overwritten below.
  const bool changed = screenWidth != m_lastWidth || screenHeight != m_lastHeight ||
                       rt->LocalScale() != Vector3(m_scaleFactor, m_scaleFactor, 1);
  m_lastWidth = screenWidth;
  m_lastHeight = screenHeight;
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetPivot({0.5f, 0.5f});
  // Size is in reference units, position in pixels: a 1920 x 1080 area at scale 2 gives size 960 x
  // 540, centred at (960, 540), and the local scale of 2 brings it back to full size.
  rt->SetSizeDelta({area.width / m_scaleFactor, area.height / m_scaleFactor});
  rt->SetAnchoredPosition(area.Center());
  if (rt->LocalScale() != Vector3(m_scaleFactor, m_scaleFactor, 1)) {
    rt->SetLocalScale({m_scaleFactor, m_scaleFactor, 1});
    rt->MarkDirty();
  }
  if (rt->LocalRotation() != Quaternion::Identity()) rt->SetLocalRotation(Quaternion::Identity());
  return changed;
}

void Canvas::OnEnable() {
  m_lastWidth = -1;
  RenderSystem::EnsureRegistered();
  UiSystem::EnsureRegistered();
  UiSystem::AddCanvas(this);
}

void Canvas::OnDisable() { UiSystem::RemoveCanvas(this); }

}  // namespace engine::ui
