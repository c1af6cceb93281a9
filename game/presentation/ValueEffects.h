#pragma once
// Components that turn an animated field into a visual effect. The field is driven by an animation
// clip or timeline; it is sampled once per frame and each change is delivered (the first sample
// too, except where noted).
//   PositionBlendEffect  world position = start + (target - start) x clamp01(progress), start being
//                        the position when the component started
//   MaterialFadeEffect   writes its value to "_Fade" and its colour to "_EmissionColor" on the
//                        renderer's own material instances; the first samples are skipped, so
//                        nothing is written at start
//   SpriteColorEffect    colours every sprite renderer on its object and its children that was
//                        active when it started

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class PositionBlendEffect final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(PositionBlendEffect)
  void Reflect(engine::Reflector& r) override;

  const engine::Vector3& TargetPosition() const noexcept { return m_targetPosition; }
  void SetTargetPosition(const engine::Vector3& p) noexcept { m_targetPosition = p; }
  float Progress() const noexcept { return m_progress; }
  void SetProgress(float progress) noexcept { m_progress = progress; }

  void Start() override;

 private:
  engine::Vector3 m_targetPosition;
  float m_progress = 0;
};

class MaterialFadeEffect final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(MaterialFadeEffect)
  void Reflect(engine::Reflector& r) override;
  static constexpr const char* FadeProperty = "_Fade";
  static constexpr const char* ColorProperty = "_EmissionColor";

  float Value() const noexcept { return m_value; }
  void SetValue(float value) noexcept { m_value = value; }
  const engine::Color& GetColor() const noexcept { return m_color; }
  void SetColor(const engine::Color& c) noexcept { m_color = c; }

  void Start() override;

 private:
  float m_value = 0;
  engine::Color m_color = engine::Color::Clear();
  std::vector<engine::Ref<engine::Material>> m_materials;
};

class SpriteColorEffect final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(SpriteColorEffect)
  void Reflect(engine::Reflector& r) override;

  const engine::Color& GetColor() const noexcept { return m_color; }
  void SetColor(const engine::Color& c) noexcept { m_color = c; }

  void Start() override;

 private:
  std::vector<engine::Ref<engine::SpriteRenderer>> m_renderers;
  engine::Color m_color;
};

}  // namespace game
