#pragma once
// SubFlowBuilder<TContext>: the small value handed to a state's CreateSubFlow; CreateChildFlow makes
// the state's sub-flow under the state's own flow.

#include <memory>
#include <vector>

namespace game {

template <class TContext>
class GameFlow;
template <class TContext>
class GameFlowState;

template <class TContext>
class SubFlowBuilder {
 public:
  explicit SubFlowBuilder(GameFlowState<TContext>& owner) noexcept : m_owner(&owner) {}

  // A new flow over states with the owner's flow as parent and its context; stored as the owner's
  // SubFlow and returned. No states: no sub-flow (null).
  std::shared_ptr<GameFlow<TContext>> CreateChildFlow(std::vector<std::shared_ptr<GameFlowState<TContext>>> states);

 private:
  GameFlowState<TContext>* m_owner;
};

}  // namespace game
