#pragma once
// ContentSizeFitter: sizes its own rectangle to the minimum or preferred size its layout elements
// report (a layout group's content, a text's), per axis; keeps the anchors.

#include "engine/core/Behaviour.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine::ui {

class ContentSizeFitter final : public Behaviour, public ILayoutController {
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

  std::string_view TypeName() const override { return "ContentSizeFitter"; }
  void Reflect(Reflector& r) override;

  FitMode HorizontalFit() const noexcept { return m_horizontalFit; }
  void SetHorizontalFit(FitMode mode);
  FitMode VerticalFit() const noexcept { return m_verticalFit; }
  void SetVerticalFit(FitMode mode);

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }
  bool IsSelfController() const override { return true; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Fit(int axis);
  FitMode m_horizontalFit = FitMode::Unconstrained;
  FitMode m_verticalFit = FitMode::Unconstrained;
};

}  // namespace engine::ui
