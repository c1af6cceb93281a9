#pragma once
// CanvasScaler: sets its canvas's scale factor. Constant pixel size: a fixed factor. Scale with
// screen size: the screen against a reference resolution, matching width (0), height (1) or a
// logarithmic blend between them, or expanding / shrinking to fit both.

#include "engine/core/Behaviour.h"
#include "engine/core/Vector2.h"

namespace engine::ui {

class CanvasScaler final : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  std::string_view TypeName() const override { return "CanvasScaler"; }
  void Reflect(Reflector& r) override;

  ScaleMode UiScaleMode() const noexcept { return m_scaleMode; }
  void SetUiScaleMode(ScaleMode mode);
  const Vector2& ReferenceResolution() const noexcept { return m_referenceResolution; }
  void SetReferenceResolution(Vector2 resolution);
  ScreenMatchMode GetScreenMatchMode() const noexcept { return m_matchMode; }
  void SetScreenMatchMode(ScreenMatchMode mode);
  float MatchWidthOrHeight() const noexcept { return m_match; }
  void SetMatchWidthOrHeight(float match);
  float ScaleFactor() const noexcept { return m_scaleFactor; }
  void SetScaleFactor(float factor);

  // The factor for a screen of width x height pixels.
  float ComputeScaleFactor(float width, float height) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  ScaleMode m_scaleMode = ScaleMode::ConstantPixelSize;
  Vector2 m_referenceResolution{800, 600};
  ScreenMatchMode m_matchMode = ScreenMatchMode::MatchWidthOrHeight;
  float m_match = 0;
  float m_scaleFactor = 1;
};

}  // namespace engine::ui
