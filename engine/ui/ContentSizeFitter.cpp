/*
 * Resizes a rectangle along each axis whose mode asks for it and marks the layout dirty whenever
 * its settings or enabled state change. The setters don't measure anything themselves: the size is
 * worked out in Fit, once per axis.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void ContentSizeFitter::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("m_HorizontalFit", m_horizontalFit);
  r.Field("m_VerticalFit", m_verticalFit);
  // Loaded modes need a new layout; other reflection passes leave it alone.
  if (r.Purpose() == ReflectPurpose::Load) UiSystem::SetLayoutDirty();
}

void ContentSizeFitter::SetHorizontalFit(FitMode mode) { m_horizontalFit = mode; UiSystem::SetLayoutDirty(); }
void ContentSizeFitter::SetVerticalFit(FitMode mode) { m_verticalFit = mode; UiSystem::SetLayoutDirty(); }
void ContentSizeFitter::OnEnable() { UiSystem::SetLayoutDirty(); }
void ContentSizeFitter::OnDisable() { UiSystem::SetLayoutDirty(); }

void ContentSizeFitter::Fit(int axis) {
  const FitMode mode = axis == 0 ? m_horizontalFit : m_verticalFit;
  auto* rt = dynamic_cast<RectTransform*>(GetTransform());
  // An unconstrained axis keeps its size, as does an object without a RectTransform.
  if (mode == FitMode::Unconstrained || !rt) return;
  const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis) : LayoutUtility::GetPreferredSize(*rt, axis);
  rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

}  // namespace engine::ui
