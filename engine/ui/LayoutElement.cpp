/*
 * Feeds per-object size overrides into the layout: the fields are plain values that LayoutUtility
 * reads through the getters, and each change here marks the layout dirty.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/Reflector.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void LayoutElement::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("m_IgnoreLayout", m_ignoreLayout);
  r.Field("m_MinWidth", m_minWidth);
  r.Field("m_MinHeight", m_minHeight);
  r.Field("m_PreferredWidth", m_preferredWidth);
  r.Field("m_PreferredHeight", m_preferredHeight);
  r.Field("m_FlexibleWidth", m_flexibleWidth);
  r.Field("m_FlexibleHeight", m_flexibleHeight);
  r.Field("m_LayoutPriority", m_layoutPriority);
  // Loading writes the fields directly and bypasses the setters, so the layout has to be marked
  // here.
  if (r.Purpose() == ReflectPurpose::Load) UiSystem::SetLayoutDirty();
}

// Each generated setter marks the layout dirty even when the value is unchanged.
#define TM_LAYOUT_SET(name, field) \
  void LayoutElement::name(decltype(field) v) { field = v; UiSystem::SetLayoutDirty(); }
TM_LAYOUT_SET(SetIgnoreLayout, m_ignoreLayout)
TM_LAYOUT_SET(SetMinWidth, m_minWidth)
TM_LAYOUT_SET(SetMinHeight, m_minHeight)
TM_LAYOUT_SET(SetPreferredWidth, m_preferredWidth)
TM_LAYOUT_SET(SetPreferredHeight, m_preferredHeight)
TM_LAYOUT_SET(SetFlexibleWidth, m_flexibleWidth)
TM_LAYOUT_SET(SetFlexibleHeight, m_flexibleHeight)
TM_LAYOUT_SET(SetLayoutPriority, m_layoutPriority)
#undef TM_LAYOUT_SET

void LayoutElement::OnEnable() { UiSystem::SetLayoutDirty(); }
// LayoutUtility skips disabled elements, so the overrides stop counting.
void LayoutElement::OnDisable() { UiSystem::SetLayoutDirty(); }

}  // namespace engine::ui
