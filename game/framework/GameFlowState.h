#pragma once
// GameFlowState<TContext>: the base of every state of a flow. A state's RunAsync is its body: it
// prepares its views and input, awaits Flow()->WaitWhileRunningAsync, releases what it prepared and
// returns; its handlers pass control only by requests on a flow (ChangeState, Next, Finish ...).
// A state may own a sub-flow (CreateSubFlow) and await its run; it leaves the sub-flow by a request
// on its own flow, which ends every wait below at the next tick.
//
// Context, Flow and SubFlow are set by the flow kit: Context and Flow when the owning flow is built,
// SubFlow from CreateSubFlow.

#include <memory>

#include "engine/core/CancellationToken.h"
#include "engine/task/Task.h"
#include "engine/task/Waits.h"
#include "game/framework/IFlowReceiver.h"
#include "game/framework/SubFlowBuilder.h"

namespace game {

template <class TContext>
class GameFlow;

template <class TContext>
class GameFlowState {
 public:
  using FlowType = GameFlow<TContext>;

  GameFlowState() = default;
  virtual ~GameFlowState() = default;
  GameFlowState(const GameFlowState&) = delete;
  GameFlowState& operator=(const GameFlowState&) = delete;

  // Called once on every state after the whole tree exists (sub-flow states first). Does nothing.
  virtual void OnInitialize() {}
  // The state's chance to own a sub-flow: return builder.CreateChildFlow(states). None by default.
  virtual std::shared_ptr<FlowType> CreateSubFlow(SubFlowBuilder<TContext>& builder) {
    (void)builder;
    return nullptr;
  }
  // The state's body; the token is the one given to the flow's run.
  virtual engine::Task<> RunAsync(engine::CancellationToken token) = 0;

  // SubFlow = CreateSubFlow with a builder over this state.
  void InitializeSubFlow() {
    SubFlowBuilder<TContext> builder(*this);
    m_subFlow = CreateSubFlow(builder);
  }
  // Disposes the sub-flow, when there is one.
  void DisposeSubFlow() {
    if (m_subFlow) m_subFlow->Dispose();
  }
  // True when the state at the owning flow's Index is this one (no running test).
  bool IsCurrent() const;
  // Receive(value) when this state is one of its flow's states and accepts T.
  template <class T>
  void DeliverToSelf(T* value);
  // Hands value to every state of the sub-flow tree that accepts T, in pre-order.
  template <class T>
  void BroadcastToSubFlow(T* value);

  // The context every state of the tree shares (the object that built the root flow).
  TContext* Context() const noexcept { return m_context; }
  // The flow that holds this state (null once that flow is gone).
  FlowType* Flow() const noexcept { return m_flow.lock().get(); }
  // The state's own sub-flow, or null.
  FlowType* SubFlow() const noexcept { return m_subFlow.get(); }

 private:
  friend class GameFlow<TContext>;
  friend class SubFlowBuilder<TContext>;

  TContext* m_context = nullptr;
  std::weak_ptr<FlowType> m_flow;
  std::shared_ptr<FlowType> m_subFlow;
};

}  // namespace game

#include "game/framework/GameFlow.h"
