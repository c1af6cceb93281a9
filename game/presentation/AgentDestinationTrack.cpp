/*
 * Sends a navigation agent to a clip's destination while a timeline plays. ResolveBinding turns
 * the track's bound object into the agent, CreatePlayable gives a clip's behaviour its resolved
 * destination, and the mixer reads those behaviours through its inputs. The destinationSet flag in
 * each behaviour carries the progress from frame to frame.
 */
#include "game/presentation/AgentDestinationTrack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/physics/NavMeshAgent.h"

namespace game {

void AgentDestinationMixer::ProcessFrame(engine::Playable playable, const engine::FrameData&,
                                         engine::Object* playerData) {
  auto* agent = dynamic_cast<engine::NavMeshAgent*>(playerData);
  if (!agent) return;
  for (int i = 0; i < playable.GetInputCount(); ++i) {
    auto* b = playable.GetInput(i).GetBehaviour<AgentDestinationBehaviour>();
    // An input that fails a test keeps its flag clear and is tried again next frame, for instance
    // until the agent stands on the nav mesh. A weight of exactly 0.5 does not count, so an even
    // blend of two clips starts neither.
    if (!b || playable.GetInputWeight(i) <= 0.5f || b->destinationSet || !b->destination || !agent->IsOnNavMesh()) {
      continue;
    }
    // The position is read once here, so a destination that moves later is not followed.
    agent->SetDestination(b->destination->Position());
    b->destinationSet = true;
  }
}

void AgentDestinationClip::Reflect(engine::Reflector& r) {
  PlayableAsset::Reflect(r);
  r.Field("m_destination", m_destination);
}

engine::Playable AgentDestinationClip::CreatePlayable(engine::PlayableGraph& graph, engine::GameObject*) {
  engine::Playable p = graph.CreateScriptPlayable(m_template);
  // The exposed reference needs the graph to resolve, so the destination goes into the created
  // behaviour and not into m_template.
  p.GetBehaviour<AgentDestinationBehaviour>()->destination = engine::Ref<engine::Transform>(m_destination.Resolve(graph));
  return p;
}

engine::Playable AgentDestinationTrack::CreateTrackMixer(engine::PlayableGraph& graph, engine::GameObject*,
                                                        int inputCount) {
  return graph.CreateScriptPlayable(AgentDestinationMixer{}, inputCount);
}

engine::Object* AgentDestinationTrack::ResolveBinding(engine::Object* bound) const {
  // A game object (or another of its components, as scene references give) stands for its NavMeshAgent.
  if (dynamic_cast<engine::NavMeshAgent*>(bound)) return bound;
  if (auto* go = dynamic_cast<engine::GameObject*>(bound)) return go->GetComponent<engine::NavMeshAgent>();
  if (auto* c = dynamic_cast<engine::Component*>(bound)) return c->GetGameObject()->GetComponent<engine::NavMeshAgent>();
  // Null and unrelated objects pass through unchanged; ProcessFrame then finds no agent and does
  // nothing.
  return bound;
}

}  // namespace game
