/*
 * Blends clip colours into a UI graphic while a timeline plays. The clip hands its template colour
 * to the graph, the track creates the mixer, and ResolveBinding picks the Graphic that
 * ProcessFrame then receives. The mixer's captured colour and its first-frame flag tie the frames
 * to the teardown in Restore.
 */
#include "game/presentation/GraphicColorTrack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"

namespace game {

void GraphicColorBehaviour::Reflect(engine::Reflector& r) { r.Field("color", color); }

void GraphicColorMixer::ProcessFrame(engine::Playable playable, const engine::FrameData&, engine::Object* playerData) {
  auto* graphic = dynamic_cast<engine::ui::Graphic*>(playerData);
  if (!graphic) return;
  boundGraphic = engine::Ref<engine::ui::Graphic>(graphic);
  if (!firstFrameHappened) {
    // Must be read before the first SetColor below; reading it later would take the mixer's own
    // blend as the default.
    defaultColor = graphic->Color();
    firstFrameHappened = true;
  }
  engine::Color color(0, 0, 0, 0);
  float total = 0;
  for (int i = 0; i < playable.GetInputCount(); ++i) {
    const float w = playable.GetInputWeight(i);
    auto* b = playable.GetInput(i).GetBehaviour<GraphicColorBehaviour>();
    if (!b) continue;
    color += b->color * w;
    total += w;
  }
  // With one clip at weight 0.25, red 1 and default red 0.2, the result is 0.25 + 0.2 x 0.75 =
  // 0.4. Alpha blends the same way.
  graphic->SetColor(color + defaultColor * (1 - total));
}

void GraphicColorMixer::Restore() {
  // Clearing the flag makes a restarted graph capture afresh.
  firstFrameHappened = false;
  if (boundGraphic) boundGraphic->SetColor(defaultColor);
}

void GraphicColorClip::Reflect(engine::Reflector& r) {
  PlayableAsset::Reflect(r);
  r.Field("m_template", m_template);
}

engine::Playable GraphicColorClip::CreatePlayable(engine::PlayableGraph& graph, engine::GameObject*) {
  return graph.CreateScriptPlayable(m_template);
}

engine::Playable GraphicColorTrack::CreateTrackMixer(engine::PlayableGraph& graph, engine::GameObject*, int inputCount) {
  return graph.CreateScriptPlayable(GraphicColorMixer{}, inputCount);
}

engine::Object* GraphicColorTrack::ResolveBinding(engine::Object* bound) const {
  if (dynamic_cast<engine::ui::Graphic*>(bound)) return bound;
  if (auto* go = dynamic_cast<engine::GameObject*>(bound)) return go->GetComponent<engine::ui::Graphic>();
  if (auto* c = dynamic_cast<engine::Component*>(bound)) return c->GetGameObject()->GetComponent<engine::ui::Graphic>();
  // Null or an unrelated object passes through, and ProcessFrame's cast then ignores it.
  return bound;
}

}  // namespace game
