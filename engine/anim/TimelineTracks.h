#pragma once
// The engine's own timeline tracks.
//   ActivationTrack  the bound game object is active while a clip is under the playhead (any
//                    weight above 0) and inactive between clips; when the graph stops it is left
//                    as it is, or set by m_PostPlaybackState (Active, Inactive, Revert).
//   AnimationTrack   the bound Animator's object (or a bound game object) takes the blend of the
//                    AnimationClips under the playhead, by their weights, over the values it had
//                    when the graph started, which come back when the graph stops.
//   SignalTrack      only markers: each calls its method by name on the bound game object.

#include <vector>

#include "engine/anim/AnimationChannel.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/core/AssetRef.h"

namespace engine {

enum class ActivationPostPlayback { Active = 0, Inactive = 1, Revert = 2, LeaveAsIs = 3 };

// A clip of an activation track: no settings of its own.
class ActivationPlayableAsset : public PlayableAsset {
 public:
  std::string_view TypeName() const override { return "ActivationPlayableAsset"; }
  Playable CreatePlayable(PlayableGraph& graph, GameObject* owner) override;
};

class ActivationTrack : public TrackAsset {
 public:
  std::string_view TypeName() const override { return "ActivationTrack"; }
  void Reflect(Reflector& r) override;
  Playable CreateTrackMixer(PlayableGraph& graph, GameObject* owner, int inputCount) override;
  Object* ResolveBinding(Object* bound) const override;
  ActivationPostPlayback PostPlaybackState() const noexcept { return m_postPlaybackState; }
  void SetPostPlaybackState(ActivationPostPlayback state) { m_postPlaybackState = state; }

 private:
  ActivationPostPlayback m_postPlaybackState = ActivationPostPlayback::LeaveAsIs;
};

// A clip of an animation track: an AnimationClip by key.
class AnimationPlayableAsset : public PlayableAsset {
 public:
  std::string_view TypeName() const override { return "AnimationPlayableAsset"; }
  void Reflect(Reflector& r) override;
  Playable CreatePlayable(PlayableGraph& graph, GameObject* owner) override;
  double Duration() const override;
  AnimationClip* Clip() const noexcept { return m_clip.Asset(); }
  void SetClip(AnimationClip* clip) { m_clip.SetAsset(Ref<AnimationClip>(clip)); }

 private:
  AssetRef<AnimationClip> m_clip;
};

// The playable of an animation clip on a track.
class AnimationClipPlayable : public PlayableBehaviour {
 public:
  Ref<AnimationClip> clip;
};

class AnimationTrack : public TrackAsset {
 public:
  std::string_view TypeName() const override { return "AnimationTrack"; }
  Playable CreateTrackMixer(PlayableGraph& graph, GameObject* owner, int inputCount) override;
  // The bound object's game object (an Animator's, or the bound game object).
  Object* ResolveBinding(Object* bound) const override;
};

class SignalTrack : public TrackAsset {
 public:
  std::string_view TypeName() const override { return "SignalTrack"; }
  Object* ResolveBinding(Object* bound) const override;
};

}  // namespace engine
