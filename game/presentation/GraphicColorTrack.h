#pragma once
// The UI graphic colour track family: each clip holds a colour; the mixer blends the clips under
// the playhead by weight into the bound Graphic (any UI element with a colour), the graphic's own
// colour (captured on the first evaluated frame) taking the remaining weight. The graph's teardown
// puts the captured colour back.

#include "engine/anim/TimelineAsset.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace game {

class GraphicColorBehaviour : public engine::PlayableBehaviour {
 public:
  engine::Color color = engine::Color(0, 0, 0, 1);
  void Reflect(engine::Reflector& r);
};

class GraphicColorMixer : public engine::PlayableBehaviour {
 public:
  void ProcessFrame(engine::Playable playable, const engine::FrameData& info, engine::Object* playerData) override;
  // Teardown: graph stop and playable destruction.
  void OnGraphStop(engine::Playable) override { Restore(); }
  void OnPlayableDestroy(engine::Playable) override { Restore(); }

  engine::Color defaultColor;
  engine::Ref<engine::ui::Graphic> boundGraphic;
  bool firstFrameHappened = false;

 private:
  void Restore();
};

class GraphicColorClip : public engine::PlayableAsset {
 public:
  ENGINE_TYPE_NAME(GraphicColorClip)
  void Reflect(engine::Reflector& r) override;
  engine::ClipCaps ClipCapabilities() const override { return engine::ClipCaps::Blending; }
  engine::Playable CreatePlayable(engine::PlayableGraph& graph, engine::GameObject* owner) override;
  GraphicColorBehaviour& Template() noexcept { return m_template; }

 private:
  GraphicColorBehaviour m_template;
};

class GraphicColorTrack : public engine::TrackAsset {
 public:
  ENGINE_TYPE_NAME(GraphicColorTrack)
  engine::Playable CreateTrackMixer(engine::PlayableGraph& graph, engine::GameObject* owner, int inputCount) override;
  // A bound game object stands for its Graphic.
  engine::Object* ResolveBinding(engine::Object* bound) const override;
};

}  // namespace game
