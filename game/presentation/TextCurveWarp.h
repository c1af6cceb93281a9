#pragma once
// TextCurveWarp: bends a text's characters along a curve across the text's width. Whenever the
// text changed since its last mesh build, each visible character is lifted by curve(x) x curve
// scale at its centre (x from 0 at the text's left edge to 1 at its right) and turned to the
// curve's slope there. The default curve rises to 0.25 at the middle: with the default scale of
// 100 the middle is raised 25 units and level, the left half tilts up, the right half down.

#include "engine/core/AnimationCurve.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace game {

class TextCurveWarp final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(TextCurveWarp)
  void Reflect(engine::Reflector& r) override;

  engine::AnimationCurve& Curve() noexcept { return m_curve; }
  void SetCurveScale(float scale) noexcept { m_curveScale = scale; }

  void Start() override;
  void Update() override;
  // Warps the text now.
  void Warp();

 private:
  engine::Ref<engine::ui::Text> m_text;
  engine::AnimationCurve m_curve{{0, 0, 0, 0}, {0.5f, 0.25f, 0, 0}, {1, 0, 0, 0}};
  float m_curveScale = 100;
};

}  // namespace game
