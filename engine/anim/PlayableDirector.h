#pragma once
// PlayableDirector: plays a TimelineAsset on the objects bound to its tracks. Playing, it advances
// by the scaled frame delta each frame (after the animators, before the constraints) and
// evaluates: every clip's weight and local time (clip-in and extrapolation included) go to its
// track's mixer; clips becoming active or inactive get OnBehaviourPlay / OnBehaviourPause; active
// clips and then the mixer get PrepareFrame and ProcessFrame with the track's bound object; markers
// the playhead passed are sent. The first evaluation after Play is at the start time.
// At the end: Hold stays on the last frame (still playing), Loop wraps, None stops.
// Play builds the graph when there is none (OnPlayableCreate, then OnGraphStart) and raises
// Played; Pause and Resume keep the graph; Stop tears it down (OnBehaviourPause for what was
// active, OnGraphStop, OnPlayableDestroy), returns to time 0 and raises Stopped. Disabling the
// director stops it; enabling it plays when PlayOnAwake is set.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Playable.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Behaviour.h"

namespace engine {

enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };
enum class PlayState { Paused = 0, Playing = 1 };

// A track's bound object, by track name.
struct DirectorBinding {
  std::string track;
  Ref<Object> value;
  void Reflect(Reflector& r);
};

// An exposed reference's object, by name.
struct ExposedReferenceValue {
  std::string name;
  Ref<Object> value;
  void Reflect(Reflector& r);
};

// Listeners of one director event; AddListener returns an id for RemoveListener.
class DirectorEvent {
 public:
  int AddListener(std::function<void(class PlayableDirector&)> listener);
  void RemoveListener(int id);
  void Invoke(class PlayableDirector& director);

 private:
  std::vector<std::pair<int, std::function<void(class PlayableDirector&)>>> m_listeners;
  int m_next = 1;
};

class PlayableDirector : public Behaviour {
 public:
  PlayableDirector();
  ~PlayableDirector() override;
  std::string_view TypeName() const override { return "PlayableDirector"; }
  void Reflect(Reflector& r) override;

  TimelineAsset* PlayableAsset() const noexcept { return m_asset.Asset(); }
  // Stops the director and sets the timeline.
  void SetPlayableAsset(TimelineAsset* asset);
  bool PlayOnAwake() const noexcept { return m_playOnAwake; }
  void SetPlayOnAwake(bool play) { m_playOnAwake = play; }
  DirectorWrapMode ExtrapolationMode() const noexcept { return m_wrapMode; }
  void SetExtrapolationMode(DirectorWrapMode mode) { m_wrapMode = mode; }

  double Time() const noexcept { return m_time; }
  // Moves the playhead (seen at the next evaluation).
  void SetTime(double time);
  double Duration() const;
  PlayState State() const noexcept { return m_state; }

  void Play();
  void Play(TimelineAsset* asset);
  void Pause();
  void Resume();
  void Stop();
  // Evaluates the timeline at the current time now (building the graph when needed).
  void Evaluate();
  // The frame's work while playing (the animation system calls it).
  void EvaluateFrame();

  // Track bindings by track name; null clears.
  void SetGenericBinding(std::string_view trackName, Object* value);
  Object* GetGenericBinding(std::string_view trackName) const;
  // Exposed references by name; null clears.
  void SetReferenceValue(std::string_view name, Object* value);
  Object* GetReferenceValue(std::string_view name) const;

  // The graph while one is built, else null.
  PlayableGraph* GetGraph() const noexcept { return m_graph.get(); }

  DirectorEvent& Played() noexcept { return m_played; }
  DirectorEvent& Paused() noexcept { return m_paused; }
  DirectorEvent& Stopped() noexcept { return m_stopped; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct TrackState {
    TrackAsset* track;
    Playable mixer;
    std::vector<Playable> clips;
    std::vector<char> active;
  };
  void BuildGraph();
  void TearDown();
  void EvaluateAt(double time, float deltaTime);
  // Sends the markers in (from, to].
  void SendMarkers(double from, double to);
  Object* BoundObject(const TrackAsset& track) const;

  AssetRef<TimelineAsset> m_asset;
  bool m_playOnAwake = true;
  DirectorWrapMode m_wrapMode = DirectorWrapMode::Hold;
  double m_initialTime = 0;
  std::vector<DirectorBinding> m_bindings;
  std::vector<ExposedReferenceValue> m_references;

  PlayState m_state = PlayState::Paused;
  double m_time = 0;
  double m_lastEvaluated = -1;
  bool m_fresh = false;  // the first evaluation after Play does not advance
  std::unique_ptr<PlayableGraph> m_graph;
  std::vector<TrackState> m_tracks;
  DirectorEvent m_played, m_paused, m_stopped;
};

}  // namespace engine
