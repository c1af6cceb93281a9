/*
 * Blends the text clips of a timeline track into one bound Text. The track creates the mixer, each
 * clip creates a playable from its template, and the mixer reads those inputs with their weights
 * every processed frame. The values captured on the first such frame fill the missing weight and
 * are what Restore writes back.
 */
#include "game/presentation/TextSwapTrack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"

namespace game {

void TextSwapBehaviour::Reflect(engine::Reflector& r) {
  r.Field("color", color);
  r.Field("fontSize", fontSize);
  r.Field("text", text);
}

void TextSwapMixer::ProcessFrame(engine::Playable playable, const engine::FrameData&, engine::Object* playerData) {
  auto* text = dynamic_cast<engine::ui::Text*>(playerData);
  if (!text) return;
  boundText = engine::Ref<engine::ui::Text>(text);
  // The capture must come before the writes below, or it would store blended values as the Text's
  // own.
  if (!firstFrameHappened) {
    defaultColor = text->Color();
    defaultFontSize = engine::Mathf::RoundToInt(text->FontSize());
    defaultText = text->GetText();
    firstFrameHappened = true;
  }
  engine::Color color(0, 0, 0, 0);
  float fontSize = 0, total = 0, greatest = 0;
  int weighted = 0;
  for (int i = 0; i < playable.GetInputCount(); ++i) {
    const float w = playable.GetInputWeight(i);
    auto* b = playable.GetInput(i).GetBehaviour<TextSwapBehaviour>();
    if (!b) continue;
    color += b->color * w;
    fontSize += static_cast<float>(b->fontSize) * w;
    total += w;
    // The strict comparison leaves the text with the earlier input on equal weights, and an input
    // of weight 0 never sets it.
    if (w > greatest) {
      text->SetText(b->text);
      greatest = w;
    }
    if (!engine::Mathf::Approximately(w, 0)) ++weighted;
  }
  // With an own size of 20 and one clip of size 40 at weight 0.25, the rest is 0.75 and the size
  // 15 + 10 = 25.
  const float rest = 1 - total;
  text->SetColor(color + defaultColor * rest);
  text->SetFontSize(static_cast<float>(engine::Mathf::RoundToInt(static_cast<float>(defaultFontSize) * rest + fontSize)));
  // A single clip at 0.3 keeps its text although the rest is 0.7; two clips at 0.2 each leave 0.6,
  // so the own text returns.
  if (weighted != 1 && rest > greatest) text->SetText(defaultText);
}

void TextSwapMixer::Restore() {
  // Clearing the flag makes the next run capture afresh.
  firstFrameHappened = false;
  if (!boundText) return;
  boundText->SetColor(defaultColor);
  boundText->SetFontSize(static_cast<float>(defaultFontSize));
  boundText->SetText(defaultText);
}

void TextSwapClip::Reflect(engine::Reflector& r) {
  PlayableAsset::Reflect(r);
  r.Field("m_template", m_template);
}

engine::Playable TextSwapClip::CreatePlayable(engine::PlayableGraph& graph, engine::GameObject*) {
  return graph.CreateScriptPlayable(m_template);
}

engine::Playable TextSwapTrack::CreateTrackMixer(engine::PlayableGraph& graph, engine::GameObject*, int inputCount) {
  return graph.CreateScriptPlayable(TextSwapMixer{}, inputCount);
}

engine::Object* TextSwapTrack::ResolveBinding(engine::Object* bound) const {
  // Null or an object of another type falls through to the last return unchanged.
  if (dynamic_cast<engine::ui::Text*>(bound)) return bound;
  if (auto* go = dynamic_cast<engine::GameObject*>(bound)) return go->GetComponent<engine::ui::Text>();
  if (auto* c = dynamic_cast<engine::Component*>(bound)) return c->GetGameObject()->GetComponent<engine::ui::Text>();
  return bound;
}

}  // namespace game
