/*
 * Drives the engine's time scale from weighted timeline clips: the track builds the mixer, the
 * clips supply playables from their templates, and the mixer writes the blend on each processed
 * frame.
 */
#include "game/presentation/TimeScaleTrack.h"

#include "engine/core/Reflector.h"
#include "engine/core/Time.h"

namespace game {

void TimeScaleBehaviour::Reflect(engine::Reflector& r) { r.Field("timeScale", timeScale); }

void TimeScaleMixer::ProcessFrame(engine::Playable playable, const engine::FrameData&, engine::Object*) {
  float blended = 0, total = 0;
  bool any = false;
  for (int i = 0; i < playable.GetInputCount(); ++i) {
    const float w = playable.GetInputWeight(i);
    auto* b = playable.GetInput(i).GetBehaviour<TimeScaleBehaviour>();
    if (!b) continue;
    blended += w * b->timeScale;
    total += w;
    any = any || w > 0;
  }
  // A clip of scale 0.2 at weight 0.5 gives 0.1 + 1 * 0.5 = 0.6 with the default of 1.
  engine::Time::SetTimeScale(any ? blended + defaultTimeScale * (1 - total) : 1.0f);
}

// The time scale is engine-wide, so without these resets the last blended value would stay in
// force after the track ends.
void TimeScaleMixer::OnBehaviourPause(engine::Playable, const engine::FrameData&) { engine::Time::SetTimeScale(1); }
void TimeScaleMixer::OnGraphStop(engine::Playable) { engine::Time::SetTimeScale(1); }
void TimeScaleMixer::OnPlayableDestroy(engine::Playable) { engine::Time::SetTimeScale(1); }

void TimeScaleClip::Reflect(engine::Reflector& r) {
  PlayableAsset::Reflect(r);
  r.Field("m_template", m_template);
}

engine::Playable TimeScaleClip::CreatePlayable(engine::PlayableGraph& graph, engine::GameObject*) {
  return graph.CreateScriptPlayable(m_template);
}

engine::Playable TimeScaleTrack::CreateTrackMixer(engine::PlayableGraph& graph, engine::GameObject*, int inputCount) {
  return graph.CreateScriptPlayable(TimeScaleMixer{}, inputCount);
}

}  // namespace game
