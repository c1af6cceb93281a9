#pragma once
// The pose and scale tween track family: as the pose tween family (PoseTweenTrack.h), with the
// world (lossy) scale tweened too. A clip without a start location starts its scale from (1, 1, 1)
// unless a start was captured when the graph started. SetWorldScale gives a transform a wanted
// world scale through its local scale; an axis whose world scale is 0 keeps its local value.

#include "game/presentation/PoseTweenTrack.h"

namespace game {

void SetWorldScale(engine::Transform& transform, const engine::Vector3& wanted);

class PoseScaleTweenBehaviour : public PoseTweenBehaviour {
 public:
  bool tweenScale = true;
  engine::Vector3 startingScale = engine::Vector3::One();
  void OnGraphStart(engine::Playable playable) override;
  void Reflect(engine::Reflector& r) override;
};

class PoseScaleTweenMixer : public engine::PlayableBehaviour {
 public:
  bool firstFrameHappened = false;
  void OnGraphStart(engine::Playable) override { firstFrameHappened = false; }
  void ProcessFrame(engine::Playable playable, const engine::FrameData& info, engine::Object* playerData) override;
};

class PoseScaleTweenClip : public engine::PlayableAsset {
 public:
  ENGINE_TYPE_NAME(PoseScaleTweenClip)
  void Reflect(engine::Reflector& r) override;
  engine::ClipCaps ClipCapabilities() const override { return engine::ClipCaps::Blending; }
  engine::Playable CreatePlayable(engine::PlayableGraph& graph, engine::GameObject* owner) override;
  PoseScaleTweenBehaviour& Template() noexcept { return m_template; }
  engine::ExposedReference<engine::Transform>& StartLocation() noexcept { return m_startLocation; }
  engine::ExposedReference<engine::Transform>& EndLocation() noexcept { return m_endLocation; }

 private:
  PoseScaleTweenBehaviour m_template;
  engine::ExposedReference<engine::Transform> m_startLocation;
  engine::ExposedReference<engine::Transform> m_endLocation;
};

class PoseScaleTweenTrack : public engine::TrackAsset {
 public:
  ENGINE_TYPE_NAME(PoseScaleTweenTrack)
  engine::Playable CreateTrackMixer(engine::PlayableGraph& graph, engine::GameObject* owner, int inputCount) override;
  engine::Object* ResolveBinding(engine::Object* bound) const override;
};

}  // namespace game
