/*
 * Tweens a transform's position, rotation and world scale between two locations under timeline
 * control. Each clip copies its template, resolves its start and end locations against the graph,
 * and hands over the result. At graph start the behaviour takes its starting scale, and on each
 * frame the mixer evaluates every input's progress and blends the three channels with separate
 * weights. Weight that a channel leaves unused goes to the transform's current value.
 */
#include "game/presentation/PoseScaleTweenTrack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

void SetWorldScale(engine::Transform& transform, const Vector3& wanted) {
  // Scaling local by wanted / world leaves the parents' share alone: world 4, local 2 and wanted 6
  // give 3, which the parents' factor of 2 turns into 6.
  const Vector3 world = transform.LossyScale();
  Vector3 local = transform.LocalScale();
  // An axis of world scale 0 cannot be reached through its local scale: it keeps its value.
  if (world.x != 0) local.x = wanted.x / world.x * local.x;
  if (world.y != 0) local.y = wanted.y / world.y * local.y;
  if (world.z != 0) local.z = wanted.z / world.z * local.z;
  transform.SetLocalScale(local);
}

void PoseScaleTweenBehaviour::OnGraphStart(engine::Playable playable) {
  PoseTweenBehaviour::OnGraphStart(playable);
  // Sampled once here, whereas the mixer reads the end location's scale on each frame.
  if (startLocation) startingScale = startLocation->LossyScale();
}

void PoseScaleTweenBehaviour::Reflect(engine::Reflector& r) {
  r.Field("tweenPosition", tweenPosition);
  r.Field("tweenRotation", tweenRotation);
  r.Field("tweenScale", tweenScale);
  r.Field("tweenType", tweenType);
  r.Field("customCurve", customCurveKeys);
}

void PoseScaleTweenMixer::ProcessFrame(engine::Playable playable, const engine::FrameData&,
                                       engine::Object* playerData) {
  auto* bound = dynamic_cast<engine::Transform*>(playerData);
  if (!bound) return;
  // Read anew each frame rather than captured once, so these values include what the mixer wrote
  // last time unless something else has moved the transform since.
  const Vector3 defaultPosition = bound->Position();
  const Quaternion defaultRotation = bound->Rotation();
  const Vector3 defaultScale = bound->LossyScale();
  float positionWeight = 0, rotationWeight = 0, scaleWeight = 0;
  Vector3 blendedPosition = Vector3::Zero(), blendedScale = Vector3::Zero();
  Quaternion blendedRotation(0, 0, 0, 0);
  for (int i = 0; i < playable.GetInputCount(); ++i) {
    engine::Playable input = playable.GetInput(i);
    auto* b = input.GetBehaviour<PoseScaleTweenBehaviour>();
    if (!b || !b->endLocation) continue;
    const float w = playable.GetInputWeight(i);
    // Clips without a start location begin from the pose found on the first processed frame, even
    // those whose weight is still 0.
    if (!firstFrameHappened && !b->startLocation) {
      b->startingPosition = defaultPosition;
      b->startingRotation = defaultRotation;
    }
    const double duration = input.GetDuration();
    // A clip of zero duration counts as finished, which also avoids the division by zero.
    const float p = b->EvaluateProgress(duration > 0 ? static_cast<float>(input.GetTime() / duration) : 1.0f);
    // Position and scale use the clamped progress, so a curve reaching 1.2 holds them at the end;
    // rotation is given p itself.
    const float clamped = engine::Mathf::Clamp01(p);
    if (b->tweenPosition) {
      // Weights are counted per channel: a clip with tweenPosition off leaves its share to the
      // current position.
      positionWeight += w;
      blendedPosition += Vector3::Lerp(b->startingPosition, b->endLocation->Position(), clamped) * w;
    }
    if (b->tweenRotation) {
      rotationWeight += w;
      Quaternion q = QuaternionMath::Normalize(Quaternion::Lerp(b->startingRotation, b->endLocation->Rotation(), p));
      // q and -q are the same rotation, but summing opposite signs would cancel out. The first
      // input meets an all-zero sum, so its dot is 0 and it is not flipped.
      if (Quaternion::Dot(blendedRotation, q) < 0) q = QuaternionMath::Scale(q, -1);
      blendedRotation = QuaternionMath::Add(blendedRotation, QuaternionMath::Scale(q, w));
    }
    if (b->tweenScale) {
      scaleWeight += w;
      blendedScale += Vector3::Lerp(b->startingScale, b->endLocation->LossyScale(), clamped) * w;
    }
  }
  bound->SetPosition(blendedPosition + defaultPosition * (1 - positionWeight));
  bound->SetRotation(QuaternionMath::Add(blendedRotation, QuaternionMath::Scale(defaultRotation, 1 - rotationWeight)));
  SetWorldScale(*bound, blendedScale + defaultScale * (1 - scaleWeight));
  // Set after the loop so that all inputs, not just the first, can take their starting pose in
  // that frame.
  firstFrameHappened = true;
}

void PoseScaleTweenClip::Reflect(engine::Reflector& r) {
  PlayableAsset::Reflect(r);
  r.Field("m_template", m_template);
  r.Field("m_startLocation", m_startLocation);
  r.Field("m_endLocation", m_endLocation);
}

engine::Playable PoseScaleTweenClip::CreatePlayable(engine::PlayableGraph& graph, engine::GameObject*) {
  // Work on a copy: the curve and the resolved locations belong to this graph and must not leak
  // into the clip's template.
  PoseScaleTweenBehaviour b = m_template;
  if (!b.customCurveKeys.empty()) b.customCurve = CurveFromKeys(b.customCurveKeys);
  b.startLocation = engine::Ref<engine::Transform>(m_startLocation.Resolve(graph));
  // If this resolves to null, the mixer skips the clip and its weight stays with the current pose.
  b.endLocation = engine::Ref<engine::Transform>(m_endLocation.Resolve(graph));
  return graph.CreateScriptPlayable(b);
}

engine::Playable PoseScaleTweenTrack::CreateTrackMixer(engine::PlayableGraph& graph, engine::GameObject*,
                                                      int inputCount) {
  return graph.CreateScriptPlayable(PoseScaleTweenMixer{}, inputCount);
}

engine::Object* PoseScaleTweenTrack::ResolveBinding(engine::Object* bound) const {
  // Only game objects are converted; another component passes through unchanged, and the mixer
  // ignores it unless it is a Transform.
  if (auto* go = dynamic_cast<engine::GameObject*>(bound)) return go->GetTransform();
  return bound;
}

}  // namespace game
