/*
 * Stores a playable graph as a list of nodes and gives access to them through small handles. A
 * Playable holds the graph and a node index, and its accessors look the node up on each call, so
 * handles keep working when the node list grows. Inputs are node indices too, with -1 for an
 * unconnected one.
 */
#include "engine/anim/Playable.h"

#include <fmt/format.h>

#include "engine/anim/PlayableDirector.h"
#include "engine/core/Exceptions.h"

namespace engine {

bool Playable::IsValid() const noexcept {
  return m_graph && m_index >= 0 && m_index < m_graph->PlayableCount();
}

// The accessors that need a node go through here, so a default handle throws instead of reaching a
// null graph.
PlayableGraph& Playable::GetGraph() const {
  if (!IsValid()) throw InvalidOperationException("the playable is not valid");
  return *m_graph;
}

int Playable::GetInputCount() const { return static_cast<int>(GetGraph().At(m_index).inputs.size()); }

// An index out of range and an unconnected input both give a null playable; SetInputWeight, by
// contrast, throws for a bad index.
Playable Playable::GetInput(int index) const {
  auto& node = GetGraph().At(m_index);
  if (index < 0 || index >= static_cast<int>(node.inputs.size())) return {};
  const int input = node.inputs[static_cast<size_t>(index)];
  return input < 0 ? Playable() : Playable(m_graph, input);
}

float Playable::GetInputWeight(int index) const {
  auto& node = GetGraph().At(m_index);
  if (index < 0 || index >= static_cast<int>(node.weights.size())) return 0;
  return node.weights[static_cast<size_t>(index)];
}

void Playable::SetInputWeight(int index, float weight) {
  auto& node = GetGraph().At(m_index);
  if (index < 0 || index >= static_cast<int>(node.weights.size())) {
    throw ArgumentOutOfRangeException(fmt::format("no playable input {}", index));
  }
  node.weights[static_cast<size_t>(index)] = weight;
}

double Playable::GetTime() const { return GetGraph().At(m_index).time; }
void Playable::SetTime(double time) { GetGraph().At(m_index).time = time; }
double Playable::GetDuration() const { return GetGraph().At(m_index).duration; }
void Playable::SetDuration(double duration) { GetGraph().At(m_index).duration = duration; }
PlayableBehaviour* Playable::GetBehaviour() const {
  return IsValid() ? m_graph->At(m_index).behaviour.get() : nullptr;
}

// The reference lasts only until a node is added, which may move the nodes.
PlayableGraph::Node& PlayableGraph::At(int index) { return m_nodes.at(static_cast<size_t>(index)); }

Playable PlayableGraph::CreateScriptPlayable(std::unique_ptr<PlayableBehaviour> behaviour, int inputCount) {
  Node node;
  node.behaviour = std::move(behaviour);
  node.inputs.assign(static_cast<size_t>(std::max(0, inputCount)), -1);
  node.weights.assign(static_cast<size_t>(std::max(0, inputCount)), 0.0f);
  m_nodes.push_back(std::move(node));
  Playable p(this, static_cast<int>(m_nodes.size()) - 1);
  // The node is already stored, so the callback gets a working handle and may itself add nodes.
  if (PlayableBehaviour* b = p.GetBehaviour()) b->OnPlayableCreate(p);
  return p;
}

// Inputs and weights grow together: connecting index 4 of a node with 2 inputs makes 5, with 2 and
// 3 left unconnected. A null source disconnects the input.
void PlayableGraph::Connect(Playable source, Playable destination, int index) {
  Node& dest = At(destination.m_index);
  if (index < 0) throw ArgumentOutOfRangeException("a playable input index is zero or more");
  if (static_cast<size_t>(index) >= dest.inputs.size()) {
    dest.inputs.resize(static_cast<size_t>(index) + 1, -1);
    dest.weights.resize(static_cast<size_t>(index) + 1, 0.0f);
  }
  dest.inputs[static_cast<size_t>(index)] = source.m_index;
}

Object* PlayableGraph::GetReferenceValue(std::string_view name) const {
  return m_director ? m_director->GetReferenceValue(name) : nullptr;
}

}  // namespace engine
