/*
 * Lets plain fields drive a position, materials and sprite colours. Each Start first gathers what
 * its callbacks will write to, then observes its fields, so afterwards setting a field is enough
 * to update the visuals. The callbacks read their targets through the component itself.
 */
#include "game/presentation/ValueEffects.h"

#include <memory>

#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Sources.h"
#include "game/framework/CollectionExtensions.h"

namespace game {

void PositionBlendEffect::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_targetPosition", m_targetPosition);
  r.Field("m_progress", m_progress);
}

void PositionBlendEffect::Start() {
  // The start is captured once, so progress maps onto a line from a fixed point: from x = 2 to 10,
  // progress 0.25 gives 4. The target is read on each change of progress.
  const engine::Vector3 start = GetTransform()->Position();
  engine::rx::ObserveEveryValueChanged<float>(this, [this] { return m_progress; })
      .Subscribe([this, start](const float& progress) {
        const float t = engine::Mathf::Clamp01(progress);
        GetTransform()->SetPosition(start + (m_targetPosition - start) * t);
      });
}

void MaterialFadeEffect::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_value", m_value);
  r.Field("m_color", m_color);
}

void MaterialFadeEffect::Start() {
  if (engine::Renderer* renderer = GetComponent<engine::Renderer>()) m_materials = renderer->GetMaterials();
  // The first value observed is dropped, so the materials keep their own fade until m_value
  // changes. The flag sits behind a pointer because a lambda that is not mutable cannot modify a
  // copied bool.
  auto skipValue = std::make_shared<bool>(true);
  engine::rx::ObserveEveryValueChanged<float>(this, [this] { return m_value; })
      .Subscribe([this, skipValue](const float& value) {
        if (*skipValue) { *skipValue = false; return; }
        CollectionExtensions::ForEach(m_materials, [value](const engine::Ref<engine::Material>& m) {
          if (m) m->SetFloat(FadeProperty, value);
        });
      });
  // The colour needs a flag of its own; with a shared one, only the first of the two initial
  // values would be dropped.
  auto skipColor = std::make_shared<bool>(true);
  engine::rx::ObserveEveryValueChanged<engine::Color>(this, [this] { return m_color; })
      .Subscribe([this, skipColor](const engine::Color& c) {
        if (*skipColor) { *skipColor = false; return; }
        CollectionExtensions::ForEach(m_materials, [c](const engine::Ref<engine::Material>& m) {
          if (m) m->SetColor(ColorProperty, c);
        });
      });
}

void SpriteColorEffect::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_color", m_color);
}

void SpriteColorEffect::Start() {
  // The list is built once, so sprites added later are not coloured.
  for (engine::SpriteRenderer* s : GetComponentsInChildren<engine::SpriteRenderer>(false))
    m_renderers.emplace_back(s);
  // Nothing is skipped here, so the first value observed is applied to the sprites as well.
  engine::rx::ObserveEveryValueChanged<engine::Color>(this, [this] { return m_color; })
      .Subscribe([this](const engine::Color& c) {
        CollectionExtensions::ForEach(m_renderers, [c](const engine::Ref<engine::SpriteRenderer>& s) {
          if (s) s->SetColor(c);
        });
      });
}

}  // namespace game
