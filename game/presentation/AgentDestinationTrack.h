#pragma once
// The agent destination track family: each clip names a destination (an exposed reference); the
// first frame a clip's weight is above 0.5 the bound NavMeshAgent is sent there, once per clip and
// run of the graph (the flag clears when the graph starts).

#include "engine/core/TypeRegistry.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace game {

class AgentDestinationBehaviour : public engine::PlayableBehaviour {
 public:
  engine::Ref<engine::Transform> destination;
  bool destinationSet = false;
  void OnGraphStart(engine::Playable) override { destinationSet = false; }
};

class AgentDestinationMixer : public engine::PlayableBehaviour {
 public:
  void ProcessFrame(engine::Playable playable, const engine::FrameData& info, engine::Object* playerData) override;
};

class AgentDestinationClip : public engine::PlayableAsset {
 public:
  ENGINE_TYPE_NAME(AgentDestinationClip)
  void Reflect(engine::Reflector& r) override;
  engine::Playable CreatePlayable(engine::PlayableGraph& graph, engine::GameObject* owner) override;
  engine::ExposedReference<engine::Transform>& Destination() noexcept { return m_destination; }

 private:
  engine::ExposedReference<engine::Transform> m_destination;
  AgentDestinationBehaviour m_template;
};

class AgentDestinationTrack : public engine::TrackAsset {
 public:
  ENGINE_TYPE_NAME(AgentDestinationTrack)
  engine::Playable CreateTrackMixer(engine::PlayableGraph& graph, engine::GameObject* owner, int inputCount) override;
  engine::Object* ResolveBinding(engine::Object* bound) const override;
};

}  // namespace game
