/*
 * Implements the built-in tracks for activation, animation and signals. Clip assets make playables
 * that do no work themselves; the mixer of the track reads their weights and times and changes the
 * bound object. Both mixers remember the state they found on the object when they first processed
 * it, and use it when the graph stops. Each track resolves a bound component to its game object,
 * since the mixers accept nothing else as player data.
 */
#include "engine/anim/TimelineTracks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

GameObject* GameObjectOf(Object* bound) {
  if (auto* go = dynamic_cast<GameObject*>(bound)) return go;
  if (auto* c = dynamic_cast<Component*>(bound)) return c->GetGameObject();
  return nullptr;
}

// Keeps the game object active while at least one clip has weight above 0, and inactive otherwise.
class ActivationMixer : public PlayableBehaviour {
 public:
  explicit ActivationMixer(ActivationPostPlayback post) : m_post(post) {}
  void ProcessFrame(Playable playable, const FrameData&, Object* playerData) override {
    auto* go = dynamic_cast<GameObject*>(playerData);
    if (!go) return;
    // The initial state must be taken before the first SetActive below, or Revert would bring back
    // a state the mixer itself had set.
    if (!m_bound) {
      m_bound = Ref<GameObject>(go);
      m_initial = go->ActiveSelf();
    }
    bool active = false;
    for (int i = 0; i < playable.GetInputCount(); ++i) active = active || playable.GetInputWeight(i) > 0;
    // SetActive is called only on a change, not every frame.
    if (go->ActiveSelf() != active) go->SetActive(active);
  }
  void OnGraphStop(Playable) override {
    // If no frame was processed there is no object to restore and no initial state to trust.
    if (!m_bound) return;
    switch (m_post) {
      case ActivationPostPlayback::Active: m_bound->SetActive(true); break;
      case ActivationPostPlayback::Inactive: m_bound->SetActive(false); break;
      case ActivationPostPlayback::Revert: m_bound->SetActive(m_initial); break;
      case ActivationPostPlayback::LeaveAsIs: break;
    }
    m_bound = nullptr;
  }

 private:
  ActivationPostPlayback m_post;
  Ref<GameObject> m_bound;
  bool m_initial = false;
};

// Blends the clips under the playhead into channels bound below the track's object.
class AnimationMixer : public PlayableBehaviour {
 public:
  void ProcessFrame(Playable playable, const FrameData&, Object* playerData) override {
    auto* go = dynamic_cast<GameObject*>(playerData);
    if (!go) return;
    // Binding waits for the first frame, when the object is known, and happens again if a
    // different object arrives.
    if (m_root.Raw() != go) Bind(playable, *go);
    std::copy(m_defaults.begin(), m_defaults.end(), m_values.begin());
    std::fill(m_weights.begin(), m_weights.end(), 0.0f);
    std::fill(m_sums.begin(), m_sums.end(), 0.0f);
    for (int i = 0; i < playable.GetInputCount(); ++i) {
      const float w = playable.GetInputWeight(i);
      auto* clip = playable.GetInput(i).GetBehaviour<AnimationClipPlayable>();
      // Inputs without weight, without a clip behaviour or without a clip add nothing.
      if (w <= 0 || !clip || !clip->clip) continue;
      const AnimationClip& c = *clip->clip;
      double t = playable.GetInput(i).GetTime();
      // For a clip of length 2 at time 5, looping gives 1 and not looping holds at 2. The length
      // test keeps fmod from dividing by zero.
      if (c.Length() > 0) t = c.IsLooping() ? std::fmod(std::max(0.0, t), static_cast<double>(c.Length()))
                                            : std::clamp(t, 0.0, static_cast<double>(c.Length()));
      for (const Binding& b : m_bindings[static_cast<size_t>(i)]) {
        m_sums[static_cast<size_t>(b.channel)] += w * b.curve->Evaluate(static_cast<float>(t));
        m_weights[static_cast<size_t>(b.channel)] += w;
      }
    }
    for (size_t ch = 0; ch < m_channels.size(); ++ch) {
      // Weight missing from the clips is made up by the default: with a default of 2 and one clip
      // at weight 0.25 giving 6, the result is 1.5 + 2 * 0.75 = 3. The cap keeps the default's
      // share from going negative. A channel without weight is not written at all this frame.
      const float w = std::min(1.0f, m_weights[ch]);
      if (w <= 0) continue;
      m_channels[ch].Set(m_sums[ch] + m_defaults[ch] * (1 - w));
    }
    // Runs after all channels are written, so each rotation is set whole once with its components
    // in place.
    for (Transform* t : m_rotationOwners) t->SetLocalRotation(t->LocalRotation());
  }
  void OnGraphStop(Playable) override {
    // Puts back the values found at binding. If nothing was ever bound the lists are empty and
    // nothing happens.
    for (size_t ch = 0; ch < m_channels.size(); ++ch) m_channels[ch].Set(m_defaults[ch]);
    for (Transform* t : m_rotationOwners) t->SetLocalRotation(t->LocalRotation());
    m_root = nullptr;
  }

 private:
  struct Binding {
    // Points into the clip's own curve list, so the clip must stay alive and its curves unchanged
    // while bound.
    const AnimationCurve* curve;
    int channel;
  };
  // Resolves each clip's curves to channels on the object and records the current values as
  // defaults. Bindings are stored per input, so the inputs must not change afterwards.
  void Bind(Playable playable, GameObject& go) {
    m_root = Ref<GameObject>(&go);
    m_channels.clear();
    m_defaults.clear();
    m_bindings.assign(static_cast<size_t>(playable.GetInputCount()), {});
    m_rotationOwners.clear();
    for (int i = 0; i < playable.GetInputCount(); ++i) {
      auto* clip = playable.GetInput(i).GetBehaviour<AnimationClipPlayable>();
      if (!clip || !clip->clip) continue;
      for (const auto& curve : clip->clip->Curves()) {
        AnimationChannel channel;
        std::string error;
        // A curve that finds no target is skipped with a warning; the rest of the clip still
        // plays.
        if (!AnimationChannel::Resolve(*go.GetTransform(), curve.path, curve.type, curve.property, channel, error)) {
          Log::Warning(fmt::format("Animation track on '{}': {}", go.Name(), error));
          continue;
        }
        int index = -1;
        for (size_t c = 0; c < m_channels.size(); ++c) {
          // Clips that drive the same property share one channel, which is what lets their weights
          // blend.
          if (m_channels[c].SameTarget(channel)) index = static_cast<int>(c);
        }
        if (index < 0) {
          index = static_cast<int>(m_channels.size());
          // Default and channel are pushed together so one index serves both lists, and the
          // channel is read before it is moved away.
          m_defaults.push_back(channel.Get());
          if (Transform* owner = channel.RotationOwner();
              owner && std::find(m_rotationOwners.begin(), m_rotationOwners.end(), owner) == m_rotationOwners.end()) {
            m_rotationOwners.push_back(owner);
          }
          m_channels.push_back(std::move(channel));
        }
        m_bindings[static_cast<size_t>(i)].push_back({&curve.curve, index});
      }
    }
    m_values.assign(m_channels.size(), 0.0f);
    m_weights.assign(m_channels.size(), 0.0f);
    m_sums.assign(m_channels.size(), 0.0f);
  }
  Ref<GameObject> m_root;
  std::vector<AnimationChannel> m_channels;
  std::vector<float> m_defaults, m_values, m_weights, m_sums;
  std::vector<std::vector<Binding>> m_bindings;
  std::vector<Transform*> m_rotationOwners;
};

}  // namespace

// An empty behaviour is enough, because the mixer looks only at the input's weight.
Playable ActivationPlayableAsset::CreatePlayable(PlayableGraph& graph, GameObject*) {
  return graph.CreateScriptPlayable(std::make_unique<PlayableBehaviour>());
}

void ActivationTrack::Reflect(Reflector& r) {
  TrackAsset::Reflect(r);
  r.Field("m_PostPlaybackState", m_postPlaybackState);
}

Playable ActivationTrack::CreateTrackMixer(PlayableGraph& graph, GameObject*, int inputCount) {
  return graph.CreateScriptPlayable(std::make_unique<ActivationMixer>(m_postPlaybackState), inputCount);
}

Object* ActivationTrack::ResolveBinding(Object* bound) const { return GameObjectOf(bound); }

void AnimationPlayableAsset::Reflect(Reflector& r) {
  PlayableAsset::Reflect(r);
  r.Field("m_Clip", m_clip);
}

Playable AnimationPlayableAsset::CreatePlayable(PlayableGraph& graph, GameObject*) {
  auto behaviour = std::make_unique<AnimationClipPlayable>();
  // The clip may be null here; the mixer skips such inputs.
  behaviour->clip = Ref<AnimationClip>(m_clip.Asset());
  return graph.CreateScriptPlayable(std::move(behaviour));
}

// With no clip this is 0, meaning no length of its own, and the timeline reader falls back to its
// default.
double AnimationPlayableAsset::Duration() const { return m_clip.Asset() ? m_clip.Asset()->Length() : 0; }

Playable AnimationTrack::CreateTrackMixer(PlayableGraph& graph, GameObject*, int inputCount) {
  return graph.CreateScriptPlayable(std::make_unique<AnimationMixer>(), inputCount);
}

Object* AnimationTrack::ResolveBinding(Object* bound) const { return GameObjectOf(bound); }

// Lets a signal track be bound to a component as well as to a game object.
Object* SignalTrack::ResolveBinding(Object* bound) const { return GameObjectOf(bound); }

}  // namespace engine
