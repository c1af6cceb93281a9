#pragma once
// Timelines: tracks of clips, authored as JSON under content/ and played by a PlayableDirector.
//   { "duration": 10,                                   (default: the end of the last clip)
//     "tracks": [ { "type": "ActivationTrack",          (a registered TrackAsset type)
//                   "name": "Door",                      (the director binds objects by track name)
//                   "fields": { ... },                   (the track's reflected fields, if any)
//                   "clips": [ { "start": 0, "duration": 2, "clipIn": 0,
//                                "easeIn": 0, "easeOut": 0,          (seconds of fade at each end)
//                                "preExtrapolation": "None",         (None, Hold, Loop, Continue;
//                                "postExtrapolation": "None",         pre applies to the first clip)
//                                "asset": { "type": "LightBlendClip", "fields": { ... } } } ],
//                   "markers": [ { "time": 1, "method": "Ring", "string": "", "float": 0, "int": 0 } ] } ] }
// Overlapping clips of a track cross-fade over their overlap. A clip's weight rises and falls along
// an ease-in-out curve over its fade (the overlap when there is one, else its ease). Asset fields
// read as a data asset's; an exposed reference is { "exposedName": "<name>" }, resolved through
// the playing director's references. Errors name the file and the member.

#include <string>
#include <vector>

#include "engine/anim/Playable.h"
#include "engine/core/NamedMethods.h"
#include "engine/core/Reflector.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Reflector;
class TrackAsset;

// A named reference resolved against the playing director (PlayableDirector::SetReferenceValue).
template <class T>
struct ExposedReference {
  std::string exposedName;
  T* Resolve(const PlayableGraph& graph) const { return exposedName.empty() ? nullptr : graph.Resolve<T>(exposedName); }
  void Reflect(Reflector& r);
};

// What a clip asset supports (informational; blending is always offered by overlaps).
enum class ClipCaps : unsigned { None = 0, Looping = 1, Extrapolation = 2, ClipIn = 4, SpeedMultiplier = 8, Blending = 16 };
constexpr ClipCaps operator|(ClipCaps a, ClipCaps b) { return static_cast<ClipCaps>(static_cast<unsigned>(a) | static_cast<unsigned>(b)); }

// A clip's asset: makes the clip's playable. Register types with ENGINE_ASSET.
class PlayableAsset : public Object {
 public:
  virtual Playable CreatePlayable(PlayableGraph& graph, GameObject* owner) = 0;
  virtual ClipCaps ClipCapabilities() const { return ClipCaps::None; }
  // Seconds the asset lasts by itself (0: no length of its own).
  virtual double Duration() const { return 0; }
};

enum class ClipExtrapolation { None, Hold, Loop, Continue };

struct TimelineClip {
  double start = 0;
  double duration = 1;
  double clipIn = 0;
  double easeInDuration = 0;
  double easeOutDuration = 0;
  double blendInDuration = 0;   // overlap with the previous clip
  double blendOutDuration = 0;  // overlap with the next clip
  ClipExtrapolation preExtrapolation = ClipExtrapolation::None;
  ClipExtrapolation postExtrapolation = ClipExtrapolation::None;
  Ref<PlayableAsset> asset;
  TrackAsset* parentTrack = nullptr;
  double End() const { return start + duration; }
  // The clip's weight at time t inside it (1 outside its fades).
  float WeightAt(double t) const;
};

struct TimelineMarker {
  double time = 0;
  std::string method;
  MethodArguments arguments;
};

// A track: its clips and markers; makes its mixer. Register types with ENGINE_ASSET.
class TrackAsset : public Object {
 public:
  std::vector<TimelineClip>& GetClips() noexcept { return m_clips; }
  const std::vector<TimelineClip>& GetClips() const noexcept { return m_clips; }
  std::vector<TimelineMarker>& GetMarkers() noexcept { return m_markers; }
  const std::vector<TimelineMarker>& GetMarkers() const noexcept { return m_markers; }

  // The track's mixer: by default a playable with no work of its own.
  virtual Playable CreateTrackMixer(PlayableGraph& graph, GameObject* owner, int inputCount);
  // The object the track works on, from what the director binds (a game object's component, say).
  virtual Object* ResolveBinding(Object* bound) const { return bound; }
  // A marker the playhead passed; by default it calls its method by name on the bound game
  // object's behaviours (and logs an error when none has it).
  virtual void OnMarker(const TimelineMarker& marker, Object* bound);

 private:
  std::vector<TimelineClip> m_clips;
  std::vector<TimelineMarker> m_markers;
};

class TimelineAsset : public Object {
 public:
  std::string_view TypeName() const override { return "TimelineAsset"; }
  double Duration() const noexcept { return m_duration; }
  void SetDuration(double duration) { m_duration = duration; }
  std::vector<Ref<TrackAsset>>& Tracks() noexcept { return m_tracks; }
  const std::vector<Ref<TrackAsset>>& Tracks() const noexcept { return m_tracks; }
  // The track of that name, or null.
  TrackAsset* FindTrack(std::string_view name) const;
  // Sorts every track's clips, works out cross-fades from overlaps, and the duration when unset.
  void Finish(bool durationGiven);

  // Reads a timeline; throws JsonFieldError (pointer, problem) or JsonSyntaxError.
  static Ref<TimelineAsset> FromJson(std::string_view text, std::string_view what = "timeline");

 private:
  double m_duration = 0;
  std::vector<Ref<TrackAsset>> m_tracks;
};

template <class T>
void ExposedReference<T>::Reflect(Reflector& r) {
  r.Field("exposedName", exposedName);
}

}  // namespace engine
