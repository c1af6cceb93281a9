#pragma once
// The UI text track family: each clip holds a colour, a font size and a text. The mixer blends
// colour and font size by weight into the bound Text, its own values (captured on the first
// evaluated frame) taking the remaining weight; the text is the one of the heaviest clip, and the
// Text's own text comes back when the remaining weight outweighs every clip, unless exactly one
// clip has weight (a fading clip keeps its text). The graph's teardown puts the captured values back.

#include <string>

#include "engine/anim/TimelineAsset.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace game {

class TextSwapBehaviour : public engine::PlayableBehaviour {
 public:
  engine::Color color = engine::Color::White();
  int fontSize = 14;
  std::string text;
  void Reflect(engine::Reflector& r);
};

class TextSwapMixer : public engine::PlayableBehaviour {
 public:
  void ProcessFrame(engine::Playable playable, const engine::FrameData& info, engine::Object* playerData) override;
  // Teardown: graph stop and playable destruction.
  void OnGraphStop(engine::Playable) override { Restore(); }
  void OnPlayableDestroy(engine::Playable) override { Restore(); }

  engine::Color defaultColor;
  int defaultFontSize = 0;
  std::string defaultText;
  engine::Ref<engine::ui::Text> boundText;
  bool firstFrameHappened = false;

 private:
  void Restore();
};

class TextSwapClip : public engine::PlayableAsset {
 public:
  ENGINE_TYPE_NAME(TextSwapClip)
  void Reflect(engine::Reflector& r) override;
  engine::ClipCaps ClipCapabilities() const override { return engine::ClipCaps::Blending; }
  engine::Playable CreatePlayable(engine::PlayableGraph& graph, engine::GameObject* owner) override;
  TextSwapBehaviour& Template() noexcept { return m_template; }

 private:
  TextSwapBehaviour m_template;
};

class TextSwapTrack : public engine::TrackAsset {
 public:
  ENGINE_TYPE_NAME(TextSwapTrack)
  engine::Playable CreateTrackMixer(engine::PlayableGraph& graph, engine::GameObject* owner, int inputCount) override;
  // A bound game object stands for its Text.
  engine::Object* ResolveBinding(engine::Object* bound) const override;
};

}  // namespace game
