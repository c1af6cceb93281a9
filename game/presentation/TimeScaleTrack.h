#pragma once
// The time scale track family: the engine's time scale is the weighted blend of the clips' scales
// with 1 for the remaining weight, and 1 when no clip has weight. Pausing, stopping or destroying
// the graph sets it back to 1.

#include "engine/core/TypeRegistry.h"
#include "engine/anim/TimelineAsset.h"

namespace game {

class TimeScaleBehaviour : public engine::PlayableBehaviour {
 public:
  float timeScale = 1;
  void Reflect(engine::Reflector& r);
};

class TimeScaleMixer : public engine::PlayableBehaviour {
 public:
  float defaultTimeScale = 1;
  void ProcessFrame(engine::Playable playable, const engine::FrameData& info, engine::Object* playerData) override;
  void OnBehaviourPause(engine::Playable, const engine::FrameData&) override;
  void OnGraphStop(engine::Playable) override;
  void OnPlayableDestroy(engine::Playable) override;
};

class TimeScaleClip : public engine::PlayableAsset {
 public:
  ENGINE_TYPE_NAME(TimeScaleClip)
  void Reflect(engine::Reflector& r) override;
  engine::ClipCaps ClipCapabilities() const override {
    return engine::ClipCaps::Extrapolation | engine::ClipCaps::Blending;
  }
  engine::Playable CreatePlayable(engine::PlayableGraph& graph, engine::GameObject* owner) override;
  TimeScaleBehaviour& Template() noexcept { return m_template; }

 private:
  TimeScaleBehaviour m_template;
};

class TimeScaleTrack : public engine::TrackAsset {
 public:
  ENGINE_TYPE_NAME(TimeScaleTrack)
  engine::Playable CreateTrackMixer(engine::PlayableGraph& graph, engine::GameObject* owner, int inputCount) override;
};

}  // namespace game
