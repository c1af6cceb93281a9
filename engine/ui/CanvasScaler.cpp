/*
 * Computes a scale factor from the screen size and the chosen mode. It does not touch the canvas
 * itself: setters, loading, enabling and disabling mark the layout dirty, and
 * Canvas::UpdateRootRect asks for the factor.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflector.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void CanvasScaler::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("m_UiScaleMode", m_scaleMode);
  r.Field("m_ReferenceResolution", m_referenceResolution);
  r.Field("m_ScreenMatchMode", m_matchMode);
  r.Field("m_MatchWidthOrHeight", m_match);
  r.Field("m_ScaleFactor", m_scaleFactor);
  if (r.Purpose() == ReflectPurpose::Load) UiSystem::SetLayoutDirty();
}

void CanvasScaler::SetUiScaleMode(ScaleMode mode) { m_scaleMode = mode; UiSystem::SetLayoutDirty(); }
void CanvasScaler::SetReferenceResolution(Vector2 resolution) { m_referenceResolution = resolution; UiSystem::SetLayoutDirty(); }
void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode) { m_matchMode = mode; UiSystem::SetLayoutDirty(); }
void CanvasScaler::SetMatchWidthOrHeight(float match) { m_match = std::clamp(match, 0.0f, 1.0f); UiSystem::SetLayoutDirty(); }
void CanvasScaler::SetScaleFactor(float factor) { m_scaleFactor = factor; UiSystem::SetLayoutDirty(); }

float CanvasScaler::ComputeScaleFactor(float width, float height) const {
  if (m_scaleMode == ScaleMode::ConstantPixelSize) return m_scaleFactor > 0 ? m_scaleFactor : 1.0f;
  // Guards the divisions and the logarithms below, which need positive ratios.
  if (m_referenceResolution.x <= 0 || m_referenceResolution.y <= 0 || width <= 0 || height <= 0) return 1.0f;
  const float sx = width / m_referenceResolution.x, sy = height / m_referenceResolution.y;
  switch (m_matchMode) {
    // The smaller ratio leaves at least the reference size in both directions: 1600 x 600 against
    // 800 x 600 gives 1, the larger ratio 2.
    case ScreenMatchMode::Expand: return std::min(sx, sy);
    case ScreenMatchMode::Shrink: return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight: break;
  }
  // Blending in log space keeps a factor of 2 one way and 0.5 the other symmetric.
  const float logW = std::log2(sx), logH = std::log2(sy);
  // For ratios 2 and 1 with match 0.5, the logs 1 and 0 blend to 0.5, giving about 1.414.
  return std::exp2(logW + (logH - logW) * m_match);
}

void CanvasScaler::OnEnable() { UiSystem::SetLayoutDirty(); }
void CanvasScaler::OnDisable() { UiSystem::SetLayoutDirty(); }

}  // namespace engine::ui
