/*
 * Bends a text along a curve by rewriting its laid-out vertices: Start looks up the Text, Update
 * watches it for changes, and Warp rebuilds, moves and uploads the mesh.
 */
#include "game/presentation/TextCurveWarp.h"

#include <cmath>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Reflector.h"

namespace game {

void TextCurveWarp::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_curveScale", m_curveScale);
}

void TextCurveWarp::Start() { m_text = engine::Ref<engine::ui::Text>(GetComponent<engine::ui::Text>()); }

void TextCurveWarp::Update() {
  if (m_text && m_text->HavePropertiesChanged()) Warp();
}

void TextCurveWarp::Warp() {
  engine::ui::Text* text = m_text.Get();
  if (!text) return;
  // Rebuilding first gives flat vertices to work on; otherwise a second call would bend characters
  // that are already bent.
  text->ForceMeshUpdate();
  engine::ui::TextLayoutResult& info = text->MutableTextInfo();
  if (info.characters.empty()) return;
  const engine::Rect bounds = text->TextBounds();
  const float minX = bounds.XMin(), maxX = bounds.XMax();
  const float width = maxX - minX;
  // The negated test also returns on a NaN width, before anything is divided by it.
  if (!(width > 0)) return;
  for (engine::ui::TextCharacterInfo& c : info.characters) {
    if (!c.isVisible) continue;
    const engine::Vector3 o((c.vertices[0].x + c.vertices[2].x) / 2, c.origin.y, 0);
    const float x0 = (o.x - minX) / width;
    const float x1 = x0 + 0.0001f;
    const float y0 = m_curve.Evaluate(x0) * m_curveScale;
    const float y1 = m_curve.Evaluate(x1) * m_curveScale;
    const engine::Vector3 tangent = engine::Vector3::Normalize({width * 0.0001f, y1 - y0, 0});
    float angle = std::acos(tangent.x) * 57.29578f;
    // acos yields only 0 to 180 degrees, so a falling slope is mirrored: 45 becomes 315. A level
    // slope becomes 360, which is no turn.
    if (!(y1 - y0 > 0)) angle = 360 - angle;
    const engine::Matrix4x4 m =
        engine::Matrix4x4::TRS({0, y0, 0}, engine::Quaternion::Euler(0, 0, angle), engine::Vector3::One());
    for (engine::Vector2& v : c.vertices) {
      const engine::Vector3 p = m.MultiplyPoint3x4(engine::Vector3(v.x, v.y, 0) - o) + o;
      v = {p.x, p.y};
    }
  }
  text->UpdateVertexData();
}

}  // namespace game
