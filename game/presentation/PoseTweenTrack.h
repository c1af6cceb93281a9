#pragma once
// The pose tween track family: each clip moves the bound Transform from a start to an end
// transform (exposed references) along a progress curve; the mixer blends the clips under the
// playhead by weight with the transform's own current pose for the remaining weight (re-read every
// frame, so a partial weight converges). A clip without a start location starts from the bound
// transform's pose on the first evaluated frame of the graph's run; clips without an end location
// take no part. Nothing is restored when the graph stops.
// Tween types: 0 linear, 1 deceleration, 2 ease in and out, 3 custom (its curve must run from
// (0, 0) to (1, 1), otherwise an error is logged and the progress is 0); any other value uses the
// custom curve unchecked.

#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {
class Transform;
}

namespace game {

// Quaternions as four floats, for blending sums of them.
namespace QuaternionMath {
engine::Quaternion Add(const engine::Quaternion& a, const engine::Quaternion& b);
engine::Quaternion Scale(const engine::Quaternion& q, float s);
float Magnitude(const engine::Quaternion& q);
// q over its magnitude; a zero-length q logs a warning and gives the identity.
engine::Quaternion Normalize(const engine::Quaternion& q);
}  // namespace QuaternionMath

// A keyframe as reflected fields (the custom curve in timeline files).
struct TweenCurveKey {
  float time = 0, value = 0, inTangent = 0, outTangent = 0;
  void Reflect(engine::Reflector& r);
};
// The curve of a timeline file's keys.
engine::AnimationCurve CurveFromKeys(const std::vector<TweenCurveKey>& keys);

class PoseTweenBehaviour : public engine::PlayableBehaviour {
 public:
  PoseTweenBehaviour();
  engine::Ref<engine::Transform> startLocation;
  engine::Ref<engine::Transform> endLocation;
  bool tweenPosition = true;
  bool tweenRotation = true;
  int tweenType = 0;
  engine::AnimationCurve customCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  engine::Vector3 startingPosition = engine::Vector3::Zero();
  engine::Quaternion startingRotation = engine::Quaternion::Identity();
  engine::AnimationCurve linearCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  engine::AnimationCurve decelerationCurve;
  engine::AnimationCurve easeInOutCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

  // Captures the start pose from the start location (when there is one).
  void OnGraphStart(engine::Playable playable) override;
  float EvaluateProgress(float normalizedTime) const;
  bool IsCustomCurveNormalised() const;
  // The custom curve's keys as files give them ("customCurve"); an empty list keeps the curve.
  std::vector<TweenCurveKey> customCurveKeys;
  virtual void Reflect(engine::Reflector& r);
};

class PoseTweenMixer : public engine::PlayableBehaviour {
 public:
  bool firstFrameHappened = false;
  void OnGraphStart(engine::Playable) override { firstFrameHappened = false; }
  void ProcessFrame(engine::Playable playable, const engine::FrameData& info, engine::Object* playerData) override;
};

class PoseTweenClip : public engine::PlayableAsset {
 public:
  ENGINE_TYPE_NAME(PoseTweenClip)
  void Reflect(engine::Reflector& r) override;
  engine::ClipCaps ClipCapabilities() const override { return engine::ClipCaps::Blending; }
  engine::Playable CreatePlayable(engine::PlayableGraph& graph, engine::GameObject* owner) override;
  PoseTweenBehaviour& Template() noexcept { return m_template; }
  engine::ExposedReference<engine::Transform>& StartLocation() noexcept { return m_startLocation; }
  engine::ExposedReference<engine::Transform>& EndLocation() noexcept { return m_endLocation; }

 private:
  PoseTweenBehaviour m_template;
  engine::ExposedReference<engine::Transform> m_startLocation;
  engine::ExposedReference<engine::Transform> m_endLocation;
};

class PoseTweenTrack : public engine::TrackAsset {
 public:
  ENGINE_TYPE_NAME(PoseTweenTrack)
  engine::Playable CreateTrackMixer(engine::PlayableGraph& graph, engine::GameObject* owner, int inputCount) override;
  // A bound game object stands for its Transform.
  engine::Object* ResolveBinding(engine::Object* bound) const override;
};

}  // namespace game
