#pragma once
// The light blend track family: each clip holds a colour, intensity, bounce intensity and range;
// the mixer blends the clips under the playhead by weight into the bound Light, the light's own
// values (captured on the first evaluated frame) taking the remaining weight. The graph's
// teardown puts the captured values back.

#include "engine/core/TypeRegistry.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"

namespace engine {
class Light;
}

namespace game {

class LightBlendBehaviour : public engine::PlayableBehaviour {
 public:
  engine::Color color = engine::Color::White();
  float intensity = 1;
  float bounceIntensity = 1;
  float range = 10;
  void Reflect(engine::Reflector& r);
};

class LightBlendMixer : public engine::PlayableBehaviour {
 public:
  void ProcessFrame(engine::Playable playable, const engine::FrameData& info, engine::Object* playerData) override;
  // Teardown: graph stop and playable destruction.
  void OnGraphStop(engine::Playable) override { Restore(); }
  void OnPlayableDestroy(engine::Playable) override { Restore(); }

  engine::Color defaultColor;
  float defaultIntensity = 0;
  float defaultBounceIntensity = 0;
  float defaultRange = 0;
  engine::Ref<engine::Light> boundLight;
  bool firstFrameHappened = false;

 private:
  void Restore();
};

class LightBlendClip : public engine::PlayableAsset {
 public:
  ENGINE_TYPE_NAME(LightBlendClip)
  void Reflect(engine::Reflector& r) override;
  engine::ClipCaps ClipCapabilities() const override { return engine::ClipCaps::Blending; }
  engine::Playable CreatePlayable(engine::PlayableGraph& graph, engine::GameObject* owner) override;
  LightBlendBehaviour& Template() noexcept { return m_template; }

 private:
  LightBlendBehaviour m_template;
};

class LightBlendTrack : public engine::TrackAsset {
 public:
  ENGINE_TYPE_NAME(LightBlendTrack)
  engine::Playable CreateTrackMixer(engine::PlayableGraph& graph, engine::GameObject* owner, int inputCount) override;
  // A bound game object stands for its Light.
  engine::Object* ResolveBinding(engine::Object* bound) const override;
};

}  // namespace game
