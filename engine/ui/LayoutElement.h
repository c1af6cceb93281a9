#pragma once
// LayoutElement: overrides the sizes an object reports to layout groups (a negative value keeps what
// the object's other elements say), or takes the object out of its group's layout.

#include "engine/core/Behaviour.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine::ui {

class LayoutElement final : public Behaviour, public ILayoutElement {
 public:
  std::string_view TypeName() const override { return "LayoutElement"; }
  void Reflect(Reflector& r) override;

  bool IgnoreLayout() const noexcept { return m_ignoreLayout; }
  void SetIgnoreLayout(bool value);
  float MinWidth() const override { return m_minWidth; }
  void SetMinWidth(float v);
  float MinHeight() const override { return m_minHeight; }
  void SetMinHeight(float v);
  float PreferredWidth() const override { return m_preferredWidth; }
  void SetPreferredWidth(float v);
  float PreferredHeight() const override { return m_preferredHeight; }
  void SetPreferredHeight(float v);
  float FlexibleWidth() const override { return m_flexibleWidth; }
  void SetFlexibleWidth(float v);
  float FlexibleHeight() const override { return m_flexibleHeight; }
  void SetFlexibleHeight(float v);
  int LayoutPriority() const override { return m_layoutPriority; }
  void SetLayoutPriority(int v);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool m_ignoreLayout = false;
  float m_minWidth = -1, m_minHeight = -1;
  float m_preferredWidth = -1, m_preferredHeight = -1;
  float m_flexibleWidth = -1, m_flexibleHeight = -1;
  int m_layoutPriority = 1;
};

}  // namespace engine::ui
