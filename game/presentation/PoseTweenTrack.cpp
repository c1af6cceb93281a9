/*
 * Moves a Transform by blending weighted timeline clips. A clip's CreatePlayable puts a copy of
 * its template into the graph, with the curve built and both locations resolved; at graph start
 * that copy takes its start pose from the start location, if it has one. On each processed frame
 * the mixer turns every usable input's time into progress, sums the weighted poses and writes the
 * result to the bound Transform.
 */
#include "game/presentation/PoseTweenTrack.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

namespace QuaternionMath {

// Plain component sums: the result is in general not of unit length, so it is an intermediate
// value and not yet a rotation.
Quaternion Add(const Quaternion& a, const Quaternion& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Quaternion Scale(const Quaternion& q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }
float Magnitude(const Quaternion& q) { return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w); }

Quaternion Normalize(const Quaternion& q) {
  const float m = Magnitude(q);
  // The comparison is also false for NaN, so a quaternion with a NaN component ends at the
  // identity as well.
  if (m > 0) return {q.x / m, q.y / m, q.z / m, q.w / m};
  engine::Log::Warning("A rotation of zero length cannot be normalised; the identity is used");
  return Quaternion::Identity();
}

}  // namespace QuaternionMath

void TweenCurveKey::Reflect(engine::Reflector& r) {
  r.Field("time", time);
  r.Field("value", value);
  r.Field("inTangent", inTangent);
  r.Field("outTangent", outTangent);
}

engine::AnimationCurve CurveFromKeys(const std::vector<TweenCurveKey>& keys) {
  std::vector<engine::Keyframe> frames;
  frames.reserve(keys.size());
  for (const TweenCurveKey& k : keys) frames.push_back({k.time, k.value, k.inTangent, k.outTangent});
  return engine::AnimationCurve(frames);
}

// Runs from (0, 0) to (1, 1), leaving the first key with a slope of about 1.57 and arriving flat,
// so progress slows towards the end.
PoseTweenBehaviour::PoseTweenBehaviour()
    : decelerationCurve({engine::Keyframe{0, 0, -1.5707964f, 1.5707964f}, engine::Keyframe{1, 1, 0, 0}}) {}

void PoseTweenBehaviour::Reflect(engine::Reflector& r) {
  r.Field("tweenPosition", tweenPosition);
  r.Field("tweenRotation", tweenRotation);
  r.Field("tweenType", tweenType);
  // The file's field fills the key list, not the curve itself; CreatePlayable builds customCurve
  // from it.
  r.Field("customCurve", customCurveKeys);
}

void PoseTweenBehaviour::OnGraphStart(engine::Playable) {
  if (!startLocation) return;
  startingPosition = startLocation->Position();
  startingRotation = startLocation->Rotation();
}

// Tests just the first and last keys, so keys between them may leave the 0 to 1 range.
bool PoseTweenBehaviour::IsCustomCurveNormalised() const {
  const auto& keys = customCurve.Keys();
  if (keys.empty()) return false;
  return engine::Mathf::Approximately(keys.front().time, 0) && engine::Mathf::Approximately(keys.front().value, 0) &&
         engine::Mathf::Approximately(keys.back().time, 1) && engine::Mathf::Approximately(keys.back().value, 1);
}

float PoseTweenBehaviour::EvaluateProgress(float t) const {
  if (tweenType == 3 && !IsCustomCurveNormalised()) {
    engine::Log::Error("The custom tween curve must run from (0, 0) to (1, 1)");
    return 0;
  }
  switch (tweenType) {
    case 0: return linearCurve.Evaluate(t);
    case 1: return decelerationCurve.Evaluate(t);
    case 2: return easeInOutCurve.Evaluate(t);
    default: return customCurve.Evaluate(t);
  }
}

void PoseTweenMixer::ProcessFrame(engine::Playable playable, const engine::FrameData&, engine::Object* playerData) {
  auto* bound = dynamic_cast<engine::Transform*>(playerData);
  if (!bound) return;
  const Vector3 defaultPosition = bound->Position();
  const Quaternion defaultRotation = bound->Rotation();
  float positionWeight = 0, rotationWeight = 0;
  Vector3 blendedPosition = Vector3::Zero();
  // Starts from all zeros, not the identity, so that the sum holds nothing but the clips' shares.
  Quaternion blendedRotation(0, 0, 0, 0);
  for (int i = 0; i < playable.GetInputCount(); ++i) {
    engine::Playable input = playable.GetInput(i);
    auto* b = input.GetBehaviour<PoseTweenBehaviour>();
    // Skipped before its weight is counted, so this input's share goes to the default pose.
    if (!b || !b->endLocation) continue;
    const float w = playable.GetInputWeight(i);
    // The weight is not looked at here, so a clip that has yet to fade in also takes its start
    // pose on this frame.
    if (!firstFrameHappened && !b->startLocation) {
      b->startingPosition = defaultPosition;
      b->startingRotation = defaultRotation;
    }
    const double duration = input.GetDuration();
    // A clip of no length counts as finished, which avoids dividing by zero; 0.5 s into a 2 s clip
    // gives 0.25.
    const float p = b->EvaluateProgress(duration > 0 ? static_cast<float>(input.GetTime() / duration) : 1.0f);
    if (b->tweenPosition) {
      positionWeight += w;
      blendedPosition += Vector3::Lerp(b->startingPosition, b->endLocation->Position(), engine::Mathf::Clamp01(p)) * w;
    }
    if (b->tweenRotation) {
      rotationWeight += w;
      Quaternion q = QuaternionMath::Normalize(Quaternion::Lerp(b->startingRotation, b->endLocation->Rotation(), p));
      // q and -q are the same rotation, but adding opposite signs would cancel out; flipping keeps
      // the sum growing. For the first clip the dot product is 0, so nothing is flipped.
      if (Quaternion::Dot(blendedRotation, q) < 0) q = QuaternionMath::Scale(q, -1);
      blendedRotation = QuaternionMath::Add(blendedRotation, QuaternionMath::Scale(q, w));
    }
  }
  // With clip weights adding up to 0.75, a blended x of 7.5 and a default x of 2 give 7.5 + 2 *
  // 0.25 = 8.
  bound->SetPosition(blendedPosition + defaultPosition * (1 - positionWeight));
  bound->SetRotation(QuaternionMath::Add(blendedRotation, QuaternionMath::Scale(defaultRotation, 1 - rotationWeight)));
  // Set after the loop so that every input sees the first frame, and not reached while no
  // Transform is bound.
  firstFrameHappened = true;
}

void PoseTweenClip::Reflect(engine::Reflector& r) {
  PlayableAsset::Reflect(r);
  r.Field("m_template", m_template);
  r.Field("m_startLocation", m_startLocation);
  r.Field("m_endLocation", m_endLocation);
}

engine::Playable PoseTweenClip::CreatePlayable(engine::PlayableGraph& graph, engine::GameObject*) {
  // Works on a copy, so the resolved references and the built curve stay out of the clip's
  // template.
  PoseTweenBehaviour b = m_template;
  if (!b.customCurveKeys.empty()) b.customCurve = CurveFromKeys(b.customCurveKeys);
  b.startLocation = engine::Ref<engine::Transform>(m_startLocation.Resolve(graph));
  b.endLocation = engine::Ref<engine::Transform>(m_endLocation.Resolve(graph));
  return graph.CreateScriptPlayable(b);
}

engine::Playable PoseTweenTrack::CreateTrackMixer(engine::PlayableGraph& graph, engine::GameObject*, int inputCount) {
  return graph.CreateScriptPlayable(PoseTweenMixer{}, inputCount);
}

// ProcessFrame does nothing unless it is given a Transform, hence the conversion; a null binding
// fails the cast and is returned as null.
engine::Object* PoseTweenTrack::ResolveBinding(engine::Object* bound) const {
  if (auto* go = dynamic_cast<engine::GameObject*>(bound)) return go->GetTransform();
  return bound;
}

}  // namespace game
