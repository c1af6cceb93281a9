#pragma once
// GameFlow<TContext>: a fixed, ordered array of states run one at a time. The run loop awaits the
// current state's run; when it returns, the status decides: TransitionRequested runs the state at
// the new Index, Interrupted or Running runs the same state again, Finished stops. A request is a
// plain write of Index and Status: the first change request wins until the loop acts on it
// (Finish and Interrupt always overwrite), and a waiting state sees it at the next update tick,
// where the loop starts the next state in the same continuation. A sub-flow counts as running only
// while every flow above it is running, so it stops by itself when an ancestor leaves Running.
//
// Flows and states are shared objects (std::shared_ptr); a running loop holds its flow, and the
// flow holds its states and sub-flows. The context is not owned: it is the object that built the
// tree and owns the root, and a running loop keeps its memory alive (a Ref, for engine objects).
//
// Index:
//   [SECTION] GameFlow          building, running, requests, broadcast, disposal
//   [SECTION] GameFlowState     the state operations that need the flow
//   [SECTION] SubFlowBuilder

#include <fmt/format.h>

#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/task/Task.h"
#include "engine/task/Waits.h"
#include "game/framework/GameFlowState.h"
#include "game/framework/GameFlowStatus.h"
#include "game/framework/IFlowReceiver.h"
#include "game/framework/SubFlowBuilder.h"
#include "game/framework/TypeNames.h"

namespace game {

// [SECTION] GameFlow

template <class TContext>
class GameFlow : public std::enable_shared_from_this<GameFlow<TContext>> {
 public:
  using State = GameFlowState<TContext>;
  using StatePtr = std::shared_ptr<State>;

  // A root flow over states (Index 0, Status None), initialised. No states: a dead flow.
  // ArgumentNullException when an entry is null.
  static std::shared_ptr<GameFlow> Create(TContext* context, std::vector<StatePtr> states) {
    return Create(context, nullptr, std::move(states));
  }
  // The same with a parent flow (a sub-flow; parent may be null for a root).
  static std::shared_ptr<GameFlow> Create(TContext* context, GameFlow* parent, std::vector<StatePtr> states) {
    for (const StatePtr& s : states) {
      if (!s) throw engine::ArgumentNullException("A flow's states must not be null (Parameter 'states')");
    }
    std::shared_ptr<GameFlow> flow(new GameFlow(context, parent, std::move(states)));
    flow->Initialize();
    return flow;
  }

  GameFlow(const GameFlow&) = delete;
  GameFlow& operator=(const GameFlow&) = delete;

  // The run loop; completes when it stops. Completes at once when Status is already Running.
  // A state's exception (cancellation included) leaves the loop with Status and Index unchanged.
  engine::Task<> RunAsync(engine::CancellationToken token) {
    const std::shared_ptr<GameFlow> self = this->shared_from_this();
    [[maybe_unused]] const auto keepContext = KeepAlive(m_context);
    if (m_status == GameFlowStatus::Running) co_return;
    while (!IsDead()) {
      m_status = GameFlowStatus::Running;
      const StatePtr state = m_states[static_cast<size_t>(m_index)];
      co_await state->RunAsync(token);
      if (m_hasParent && AncestorLeftRunning()) {
        m_status = GameFlowStatus::Finished;
        break;
      }
      if (m_status == GameFlowStatus::Finished) break;
    }
  }
  // Starts the run loop without awaiting it; an error other than cancellation is logged.
  void Run(engine::CancellationToken token) { RunAsync(std::move(token)).Forget(); }
  // Completes once IsRunning is false, testing at every update tick; at once when not running.
  engine::Task<> WaitWhileRunningAsync(engine::CancellationToken token) {
    const std::shared_ptr<GameFlow> self = this->shared_from_this();
    while (IsRunning()) co_await engine::Yield(engine::PlayerLoopTiming::Update, token);
  }

  // Alive, Running, and every ancestor running.
  bool IsRunning() const {
    if (IsDead() || m_status != GameFlowStatus::Running) return false;
    if (!m_hasParent) return true;
    const std::shared_ptr<GameFlow> parent = m_parent.lock();
    return parent && parent->IsRunning();
  }
  // IsRunning and the state at Index is state.
  bool IsCurrent(const State* state) const { return IsRunning() && m_states[static_cast<size_t>(m_index)].get() == state; }
  // Disposed, or no states, or Index negative. A dead flow ignores every request.
  bool IsDead() const noexcept { return m_disposed || m_states.empty() || m_index < 0; }

  // Requests the first state that is a T (array order) and returns it, or null. After Finish or a
  // pending request it only returns the state and changes nothing.
  template <class T>
  T* ChangeState() {
    if (IsDead()) return nullptr;
    for (size_t i = 0; i < m_states.size(); ++i) {
      T* found = dynamic_cast<T*>(m_states[i].get());
      if (!found) continue;
      if (m_status != GameFlowStatus::Finished && m_status != GameFlowStatus::TransitionRequested) {
        m_index = static_cast<int>(i);
        m_status = GameFlowStatus::TransitionRequested;
      }
      return found;
    }
    return nullptr;
  }
  // Requests the next state; past the last one, state 0 with loop and Finished without.
  void Next(bool loop) {
    if (IsDead() || m_status == GameFlowStatus::Finished || m_status == GameFlowStatus::TransitionRequested) return;
    const int count = static_cast<int>(m_states.size());
    if (loop) {
      m_index = (m_index + 1) % count;
      m_status = GameFlowStatus::TransitionRequested;
    } else if (m_index + 1 < count) {
      ++m_index;
      m_status = GameFlowStatus::TransitionRequested;
    } else {
      m_status = GameFlowStatus::Finished;
    }
  }
  // Requests state 0 (unless finished or a request is pending).
  void Restart() {
    if (IsDead() || m_status == GameFlowStatus::Finished || m_status == GameFlowStatus::TransitionRequested) return;
    m_index = 0;
    m_status = GameFlowStatus::TransitionRequested;
  }
  // Status = Finished, whatever it was.
  void Finish() {
    if (!IsDead()) m_status = GameFlowStatus::Finished;
  }
  // Status = Interrupted: a running loop runs the current state again; a finished flow accepts requests.
  void Interrupt() {
    if (!IsDead()) m_status = GameFlowStatus::Interrupted;
  }

  // Hands value to every state of the tree that accepts T (the named type), depth first in
  // pre-order: a state, then its whole sub-flow, then the next state. Returns this flow.
  template <class T>
  GameFlow& Broadcast(T* value) {
    if (IsDead()) return *this;
    for (const StatePtr& state : m_states) {
      if (auto* receiver = dynamic_cast<IFlowReceiver<T>*>(state.get())) receiver->Receive(value);
      state->BroadcastToSubFlow(value);
    }
    return *this;
  }

  // Makes this flow and every sub-flow below it dead for good; Status and Index are kept.
  void Dispose() {
    m_disposed = true;
    for (const StatePtr& state : m_states) state->DisposeSubFlow();
  }
  // Logs "[GameFlow] <state type> | <status> | <text>" as information.
  void LogState(std::string_view text) const {
    const bool valid = m_index >= 0 && m_index < static_cast<int>(m_states.size());
    const std::string stateName =
        valid ? DemangleTypeName(typeid(*m_states[static_cast<size_t>(m_index)]).name()) : std::string("(no state)");
    engine::Log::Info(fmt::format("[GameFlow] {} | {} | {}", stateName, GameFlowStatusName(m_status), text));
  }

  // The flow whose state owns this one (null for a root, or once the parent is gone).
  GameFlow* Parent() const noexcept { return m_parent.lock().get(); }
  TContext* Context() const noexcept { return m_context; }
  const std::vector<StatePtr>& States() const noexcept { return m_states; }
  int Index() const noexcept { return m_index; }
  GameFlowStatus Status() const noexcept { return m_status; }
  bool Disposed() const noexcept { return m_disposed; }

 private:
  friend class GameFlowState<TContext>;

  GameFlow(TContext* context, GameFlow* parent, std::vector<StatePtr> states)
      : m_states(std::move(states)), m_context(context), m_hasParent(parent != nullptr) {
    if (parent) m_parent = parent->weak_from_this();
  }

  // Three passes in array order: context and flow, sub-flows (each built whole before the next), OnInitialize.
  void Initialize() {
    if (IsDead()) return;
    for (const StatePtr& state : m_states) {
      state->m_context = m_context;
      state->m_flow = this->weak_from_this();
    }
    for (const StatePtr& state : m_states) state->InitializeSubFlow();
    for (const StatePtr& state : m_states) state->OnInitialize();
  }

  // True when any flow above this one is not Running. The whole ancestry is tested, as the waits
  // do: testing the parent alone lets a deeper flow re-run its state forever once the root stops
  // (the parent, itself awaiting this flow, is still Running). A parent that no longer exists
  // counts as stopped; disposal is seen by the loop's dead test instead.
  bool AncestorLeftRunning() const {
    std::shared_ptr<const GameFlow> flow = this->shared_from_this();
    while (flow->m_hasParent) {
      flow = flow->m_parent.lock();
      if (!flow || flow->m_status != GameFlowStatus::Running) return true;
    }
    return false;
  }

  static auto KeepAlive(TContext* context) {
    if constexpr (std::is_base_of_v<engine::Object, TContext>) {
      return engine::Ref<TContext>(context);
    } else {
      return context;
    }
  }

  std::weak_ptr<GameFlow> m_parent;
  std::vector<StatePtr> m_states;
  TContext* m_context;
  int m_index = 0;
  GameFlowStatus m_status = GameFlowStatus::None;
  bool m_disposed = false;
  bool m_hasParent;
};

// [SECTION] GameFlowState

template <class TContext>
bool GameFlowState<TContext>::IsCurrent() const {
  FlowType* flow = Flow();
  if (!flow) throw engine::NullReferenceException("The state has no flow.");
  return flow->m_states.at(static_cast<size_t>(flow->m_index)).get() == this;
}

template <class TContext>
template <class T>
void GameFlowState<TContext>::DeliverToSelf(T* value) {
  FlowType* flow = Flow();
  if (!flow) throw engine::NullReferenceException("The state has no flow.");
  for (const auto& state : flow->m_states) {
    if (state.get() != this) continue;
    if (auto* receiver = dynamic_cast<IFlowReceiver<T>*>(this)) receiver->Receive(value);
    return;
  }
}

template <class TContext>
template <class T>
void GameFlowState<TContext>::BroadcastToSubFlow(T* value) {
  if (!m_subFlow) return;
  for (const auto& state : m_subFlow->m_states) {
    if (auto* receiver = dynamic_cast<IFlowReceiver<T>*>(state.get())) receiver->Receive(value);
    state->BroadcastToSubFlow(value);
  }
}

// [SECTION] SubFlowBuilder

template <class TContext>
std::shared_ptr<GameFlow<TContext>> SubFlowBuilder<TContext>::CreateChildFlow(
    std::vector<std::shared_ptr<GameFlowState<TContext>>> states) {
  if (states.empty()) return nullptr;
  GameFlow<TContext>* parent = m_owner->Flow();
  if (!parent) throw engine::InvalidOperationException("CreateChildFlow needs the owner's flow to be set.");
  auto flow = GameFlow<TContext>::Create(parent->Context(), parent, std::move(states));
  m_owner->m_subFlow = flow;
  return flow;
}

}  // namespace game
