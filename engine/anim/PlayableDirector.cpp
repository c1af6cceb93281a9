/*
 * Plays a timeline by building a graph of its tracks and clips and driving their behaviours as
 * time moves. BuildGraph fills m_graph and m_tracks, in which a track's clip playables and active
 * flags share the index of its clips. EvaluateFrame advances the time, EvaluateAt settles which
 * clips are active and runs their callbacks, and SendMarkers reports the markers passed. Pause
 * keeps the graph for a later resume, while Stop tears it down and returns to the initial time.
 * Callbacks may stop the director midway, so m_graph is tested again after them.
 */
#include "engine/anim/PlayableDirector.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"

namespace engine {

void DirectorBinding::Reflect(Reflector& r) {
  r.Field("track", track);
  r.Field("value", value);
}

void ExposedReferenceValue::Reflect(Reflector& r) {
  r.Field("name", name);
  r.Field("value", value);
}

// Ids count up and are not reused, so a late RemoveListener cannot hit another listener.
int DirectorEvent::AddListener(std::function<void(PlayableDirector&)> listener) {
  m_listeners.emplace_back(m_next, std::move(listener));
  return m_next++;
}

void DirectorEvent::RemoveListener(int id) {
  std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
}

// A listener that throws a std::exception is logged and the others still run. One removed during
// the call is still in the copy and runs this time.
void DirectorEvent::Invoke(PlayableDirector& director) {
  auto listeners = m_listeners;  // listeners may add or remove listeners
  for (auto& [id, fn] : listeners) {
    try {
      fn(director);
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
}

PlayableDirector::PlayableDirector() = default;
PlayableDirector::~PlayableDirector() = default;

void PlayableDirector::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("m_PlayableAsset", m_asset);
  r.Field("m_PlayOnAwake", m_playOnAwake);
  r.Field("m_WrapMode", m_wrapMode);
  r.Field("m_InitialTime", m_initialTime);
  r.Field("m_Bindings", m_bindings);
  r.Field("m_ExposedReferences", m_references);
}

void PlayableDirector::OnEnable() {
  AnimationSystem::Add(this);
  if (m_playOnAwake && m_asset.Asset()) Play();
}

void PlayableDirector::OnDisable() {
  Stop();
  AnimationSystem::Remove(this);
}

// Stops first because the track states hold raw pointers into the old timeline's tracks.
void PlayableDirector::SetPlayableAsset(TimelineAsset* asset) {
  Stop();
  m_asset.SetAsset(Ref<TimelineAsset>(asset));
}

// Only stores the time; behaviours see it at the next evaluation.
void PlayableDirector::SetTime(double time) { m_time = std::max(0.0, time); }

double PlayableDirector::Duration() const { return m_asset.Asset() ? m_asset.Asset()->Duration() : 0; }

// The first binding with the track's name wins, so tracks of the same name share one. The track
// has the last word through ResolveBinding, even when nothing is bound; GetGenericBinding returns
// the stored value without that step.
Object* PlayableDirector::BoundObject(const TrackAsset& track) const {
  for (const DirectorBinding& b : m_bindings) {
    if (b.track == track.Name()) return track.ResolveBinding(b.value.Get());
  }
  return track.ResolveBinding(nullptr);
}

// Replacing in place keeps one entry per name; a second one would be hidden from the lookups,
// which stop at the first match.
void PlayableDirector::SetGenericBinding(std::string_view trackName, Object* value) {
  for (DirectorBinding& b : m_bindings) {
    if (b.track == trackName) {
      b.value = Ref<Object>(value);
      return;
    }
  }
  m_bindings.push_back({std::string(trackName), Ref<Object>(value)});
}

Object* PlayableDirector::GetGenericBinding(std::string_view trackName) const {
  for (const DirectorBinding& b : m_bindings) {
    if (b.track == trackName) return b.value.Get();
  }
  return nullptr;
}

void PlayableDirector::SetReferenceValue(std::string_view name, Object* value) {
  for (ExposedReferenceValue& v : m_references) {
    if (v.name == name) {
      v.value = Ref<Object>(value);
      return;
    }
  }
  m_references.push_back({std::string(name), Ref<Object>(value)});
}

Object* PlayableDirector::GetReferenceValue(std::string_view name) const {
  for (const ExposedReferenceValue& v : m_references) {
    if (v.name == name) return v.value.Get();
  }
  return nullptr;
}

// Leaves the playhead alone; the callers decide the time. Without a timeline the graph stays
// empty.
void PlayableDirector::BuildGraph() {
  m_graph = std::make_unique<PlayableGraph>(this);
  m_tracks.clear();
  TimelineAsset* timeline = m_asset.Asset();
  if (!timeline) return;
  GameObject* owner = GetGameObject();
  for (const Ref<TrackAsset>& track : timeline->Tracks()) {
    TrackState state;
    state.track = track.Raw();
    auto& clips = track->GetClips();
    state.mixer = track->CreateTrackMixer(*m_graph, owner, static_cast<int>(clips.size()));
    for (size_t i = 0; i < clips.size(); ++i) {
      // A clip without an asset gets a behaviour that does nothing, so clip i stays mixer input i.
      Playable p = clips[i].asset ? clips[i].asset->CreatePlayable(*m_graph, owner)
                                  : m_graph->CreateScriptPlayable(std::make_unique<PlayableBehaviour>());
      p.SetDuration(clips[i].duration);
      m_graph->Connect(p, state.mixer, static_cast<int>(i));
      state.clips.push_back(p);
    }
    // No clip starts active, so the first evaluation sees each one under the playhead as newly
    // entered.
    state.active.assign(clips.size(), 0);
    m_tracks.push_back(std::move(state));
  }
  // A separate pass, so OnGraphStart runs when the tracks are all built and connected.
  for (int i = 0; i < m_graph->PlayableCount(); ++i) {
    Playable p = m_graph->GetPlayable(i);
    if (PlayableBehaviour* b = p.GetBehaviour()) b->OnGraphStart(p);
  }
}

void PlayableDirector::TearDown() {
  if (!m_graph) return;
  // Both are moved out before any callback, so a behaviour that calls Stop from one finds no graph
  // and does not tear down twice. The handles still work, as the graph object itself does not
  // move.
  std::unique_ptr<PlayableGraph> graph = std::move(m_graph);
  std::vector<TrackState> tracks = std::move(m_tracks);
  m_tracks.clear();
  const FrameData info;
  // A paused director has already sent these pauses.
  if (m_state == PlayState::Playing) {
    for (TrackState& t : tracks) {
      for (size_t i = 0; i < t.clips.size(); ++i) {
        if (t.active[i]) t.clips[i].GetBehaviour()->OnBehaviourPause(t.clips[i], info);
      }
      t.mixer.GetBehaviour()->OnBehaviourPause(t.mixer, info);
    }
  }
  for (int i = 0; i < graph->PlayableCount(); ++i) {
    Playable p = graph->GetPlayable(i);
    if (PlayableBehaviour* b = p.GetBehaviour()) b->OnGraphStop(p);
  }
  // Runs after the whole OnGraphStop pass, so no node is destroyed before the others have stopped.
  // The graph itself is freed on return.
  for (int i = 0; i < graph->PlayableCount(); ++i) {
    Playable p = graph->GetPlayable(i);
    if (PlayableBehaviour* b = p.GetBehaviour()) b->OnPlayableDestroy(p);
  }
}

// Starts from the initial time when there is no graph; otherwise it goes on from the current time
// with the existing graph. Does nothing while already playing.
void PlayableDirector::Play() {
  if (!m_asset.Asset()) {
    Log::Warning("PlayableDirector on '" + Name() + "' has no timeline to play");
    return;
  }
  if (m_state == PlayState::Playing) return;
  const bool built = m_graph != nullptr;
  if (!built) {
    m_time = m_initialTime;
    m_lastEvaluated = -1;
    BuildGraph();
  }
  m_state = PlayState::Playing;
  m_fresh = !built;
  AnimationSystem::Add(this);
  const FrameData info;
  for (TrackState& t : m_tracks) {
    t.mixer.GetBehaviour()->OnBehaviourPlay(t.mixer, info);
    for (size_t i = 0; i < t.clips.size(); ++i) {
      // After a pause this tells the clips that were active; in a new graph none are yet, and
      // EvaluateAt tells them on entry.
      if (t.active[i]) t.clips[i].GetBehaviour()->OnBehaviourPlay(t.clips[i], info);
    }
  }
  m_played.Invoke(*this);
}

// Passing the timeline that is already playing does not restart it.
void PlayableDirector::Play(TimelineAsset* asset) {
  if (asset != m_asset.Asset()) SetPlayableAsset(asset);
  Play();
}

// The active flags are kept, so Play can tell the same clips again.
void PlayableDirector::Pause() {
  if (m_state != PlayState::Playing) return;
  m_state = PlayState::Paused;
  const FrameData info;
  for (TrackState& t : m_tracks) {
    for (size_t i = 0; i < t.clips.size(); ++i) {
      if (t.active[i]) t.clips[i].GetBehaviour()->OnBehaviourPause(t.clips[i], info);
    }
    t.mixer.GetBehaviour()->OnBehaviourPause(t.mixer, info);
  }
  m_paused.Invoke(*this);
}

// Needs a graph, so it does nothing after Stop.
void PlayableDirector::Resume() {
  if (m_state == PlayState::Playing || !m_graph) return;
  Play();
}

// The state changes only after TearDown, which reads it to decide whether to send pauses.
// Listeners hear of a stop only if there was a graph.
void PlayableDirector::Stop() {
  const bool had = m_graph != nullptr;
  TearDown();
  m_state = PlayState::Paused;
  m_time = m_initialTime;
  m_lastEvaluated = -1;
  if (had) m_stopped.Invoke(*this);
}

// Shows the current time without playing: no time passes, no markers are sent, and a graph built
// here is kept.
void PlayableDirector::Evaluate() {
  if (!m_asset.Asset()) return;
  if (!m_graph) BuildGraph();
  EvaluateAt(m_time, 0);
}

void PlayableDirector::EvaluateFrame() {
  if (m_state != PlayState::Playing || !m_graph) return;
  Ref<PlayableDirector> keep(this);  // callbacks may stop or destroy the director
  const double duration = Duration();
  // The first frame after a build shows the start time itself with no time step, and its marker
  // range begins at -1 so that a marker at 0 is included.
  const float dt = m_fresh ? 0.0f : engine::Time::DeltaTime();
  const double from = m_fresh ? -1.0 : m_lastEvaluated;
  m_fresh = false;
  double t = m_time + dt;
  bool ends = false;
  if (t >= duration) {
    switch (m_wrapMode) {
      // Once held at the end, later frames have an empty marker range, so a marker there is not
      // repeated.
      case DirectorWrapMode::Hold: t = duration; break;
      case DirectorWrapMode::Loop:
        // With duration 10, last time 9.5 and a step of 1, t is 10.5: markers after 9.5 up to 10
        // are sent, 0.5 is evaluated, then markers from 0 up to 0.5 are sent. A zero duration
        // skips this, since fmod by 0 gives NaN.
        if (duration > 0) {
          SendMarkers(from, duration);
          t = std::fmod(t, duration);
          m_time = t;
          EvaluateAt(t, dt);
          SendMarkers(-1.0, t);
          return;
        }
        t = 0;
        break;
      case DirectorWrapMode::None:
        t = duration;
        // Stop waits until the last moment has been evaluated and its markers sent.
        ends = true;
        break;
    }
  }
  m_time = t;
  EvaluateAt(t, dt);
  if (IsDestroyed() || !m_graph) return;
  SendMarkers(from, t);
  if (ends) Stop();
}

// The range leaves out from and includes to, so frames that meet at 1.5 send a marker at 1.5 once.
// A jump backwards sends nothing.
void PlayableDirector::SendMarkers(double from, double to) {
  if (!m_graph || to < from) return;
  for (TrackState& t : m_tracks) {
    if (t.track->GetMarkers().empty()) continue;
    Object* bound = BoundObject(*t.track);
    for (const TimelineMarker& m : t.track->GetMarkers()) {
      if (m.time > from && m.time <= to) {
        try {
          t.track->OnMarker(m, bound);
        } catch (const std::exception& e) {
          Log::Exception(e);
        }
      }
    }
  }
}

// For each track, clip weights and active flags are settled first, then the mixer prepares, the
// active clips prepare and process, and the mixer processes last, when its inputs are done.
void PlayableDirector::EvaluateAt(double time, float deltaTime) {
  if (!m_graph) return;
  m_lastEvaluated = time;
  for (size_t ti = 0; ti < m_tracks.size() && m_graph; ++ti) {
    TrackState& t = m_tracks[ti];
    auto& clips = t.track->GetClips();
    Object* bound = BoundObject(*t.track);
    for (size_t i = 0; i < clips.size(); ++i) {
      const TimelineClip& c = clips[i];
      double local = -1;
      float weight = 0;
      // The end is exclusive, so a clip that starts where another ends takes over without overlap.
      // For a clip from 2 to 5 with clipIn 0.5, time 4 gives local 2 and a playable time of 2.5.
      if (time >= c.start && time < c.End()) {
        local = time - c.start;
        weight = c.WeightAt(time);
      } else {
        const bool first = i == 0;
        // Relies on the clips being ordered by start. A gap belongs to the clip before it; after
        // the last clip the bound lies far past the end, so its extrapolation goes on.
        const double nextStart = i + 1 < clips.size() ? clips[i + 1].start : std::max(Duration(), c.End()) + 1e9;
        ClipExtrapolation mode = ClipExtrapolation::None;
        if (time < c.start && first) mode = c.preExtrapolation;
        if (time >= c.End() && time < nextStart) mode = c.postExtrapolation;
        const double rel = time - c.start;
        switch (mode) {
          case ClipExtrapolation::None: break;
          case ClipExtrapolation::Hold: local = std::clamp(rel, 0.0, c.duration); weight = 1; break;
          // Floor also wraps times before the start: with duration 2, rel -0.5 gives 1.5 and rel 5
          // gives 1.
          case ClipExtrapolation::Loop: local = rel - std::floor(rel / c.duration) * c.duration; weight = 1; break;
          case ClipExtrapolation::Continue: local = rel; weight = 1; break;
        }
      }
      // Local time keeps a clip active at blend weight 0; the weight keeps one active that
      // continues before its start, where local is negative.
      const bool active = local >= 0 || (weight > 0);
      Playable p = t.clips[i];
      if (active) p.SetTime(local + c.clipIn);
      t.mixer.SetInputWeight(static_cast<int>(i), active ? weight : 0.0f);
      FrameData info;
      info.deltaTime = deltaTime;
      info.weight = active ? weight : 0.0f;
      // Play and pause are sent only on a change. The flag is updated even when not playing, so a
      // later Play tells the right clips.
      if (active != static_cast<bool>(t.active[i])) {
        t.active[i] = active;
        if (m_state == PlayState::Playing) {
          if (active) p.GetBehaviour()->OnBehaviourPlay(p, info);
          else p.GetBehaviour()->OnBehaviourPause(p, info);
        }
        if (!m_graph) return;
      }
    }
    FrameData mixerInfo;
    mixerInfo.deltaTime = deltaTime;
    t.mixer.GetBehaviour()->PrepareFrame(t.mixer, mixerInfo);
    for (size_t i = 0; i < clips.size() && m_graph; ++i) {
      if (!t.active[i]) continue;
      FrameData info;
      info.deltaTime = deltaTime;
      // Read back from the mixer, so a weight its PrepareFrame changed reaches the clip.
      info.weight = t.mixer.GetInputWeight(static_cast<int>(i));
      t.clips[i].GetBehaviour()->PrepareFrame(t.clips[i], info);
      if (m_graph) t.clips[i].GetBehaviour()->ProcessFrame(t.clips[i], info, bound);
    }
    if (m_graph) t.mixer.GetBehaviour()->ProcessFrame(t.mixer, mixerInfo, bound);
  }
}

}  // namespace engine
