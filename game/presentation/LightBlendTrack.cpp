/*
 * Drives a light's colour, intensity, bounce intensity and range from timeline clips. Each clip
 * supplies one behaviour, and the mixer made by the track sums them by weight and writes the light
 * once per processed frame. The first such frame stores the light's own values, which fill the
 * unused weight and are written back by Restore on stop or destroy.
 */
#include "game/presentation/LightBlendTrack.h"

#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/render/Light.h"

namespace game {

void LightBlendBehaviour::Reflect(engine::Reflector& r) {
  r.Field("color", color);
  r.Field("intensity", intensity);
  r.Field("bounceIntensity", bounceIntensity);
  r.Field("range", range);
}

void LightBlendMixer::ProcessFrame(engine::Playable playable, const engine::FrameData&, engine::Object* playerData) {
  // Exactly a Light.
  if (!playerData || typeid(*playerData) != typeid(engine::Light)) return;
  // The exact type test above is what makes this unchecked cast valid.
  auto* light = static_cast<engine::Light*>(playerData);
  boundLight = engine::Ref<engine::Light>(light);
  // One flag covers all four values, so they come from the same moment, before the mixer has
  // written any of them.
  if (!firstFrameHappened) {
    defaultColor = light->Color();
    defaultIntensity = light->Intensity();
    defaultBounceIntensity = light->BounceIntensity();
    defaultRange = light->Range();
    firstFrameHappened = true;
  }
  engine::Color color(0, 0, 0, 0);
  float intensity = 0, bounce = 0, range = 0, total = 0;
  for (int i = 0; i < playable.GetInputCount(); ++i) {
    const float w = playable.GetInputWeight(i);
    auto* b = playable.GetInput(i).GetBehaviour<LightBlendBehaviour>();
    // An input without this behaviour adds no weight either, so its share goes to the light's own
    // values.
    if (!b) continue;
    color += b->color * w;
    intensity += b->intensity * w;
    bounce += b->bounceIntensity * w;
    range += b->range * w;
    total += w;
  }
  // For example, intensities 2 and 4 at weights 0.5 and 0.25 over a default of 1 give 1 + 1 + 0.25
  // = 2.25.
  const float rest = 1 - total;
  light->SetColor(color + defaultColor * rest);
  light->SetIntensity(intensity + defaultIntensity * rest);
  light->SetBounceIntensity(bounce + defaultBounceIntensity * rest);
  light->SetRange(range + defaultRange * rest);
}

void LightBlendMixer::Restore() {
  firstFrameHappened = false;
  // Null when no frame reached a light, in which case the defaults were never captured and must
  // not be written.
  if (!boundLight) return;
  boundLight->SetColor(defaultColor);
  boundLight->SetIntensity(defaultIntensity);
  boundLight->SetBounceIntensity(defaultBounceIntensity);
  boundLight->SetRange(defaultRange);
}

void LightBlendClip::Reflect(engine::Reflector& r) {
  PlayableAsset::Reflect(r);
  r.Field("m_template", m_template);
}

engine::Playable LightBlendClip::CreatePlayable(engine::PlayableGraph& graph, engine::GameObject*) {
  return graph.CreateScriptPlayable(m_template);
}

engine::Playable LightBlendTrack::CreateTrackMixer(engine::PlayableGraph& graph, engine::GameObject*, int inputCount) {
  return graph.CreateScriptPlayable(LightBlendMixer{}, inputCount);
}

engine::Object* LightBlendTrack::ResolveBinding(engine::Object* bound) const {
  // A game object (or another of its components, as scene references give) stands for its Light.
  if (dynamic_cast<engine::Light*>(bound)) return bound;
  if (auto* go = dynamic_cast<engine::GameObject*>(bound)) return go->GetComponent<engine::Light>();
  // The lookup goes through the component's game object, so any sibling component can serve as the
  // binding.
  if (auto* c = dynamic_cast<engine::Component*>(bound)) return c->GetGameObject()->GetComponent<engine::Light>();
  return bound;
}

}  // namespace game
