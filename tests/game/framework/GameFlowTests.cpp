// The flow state machine: the run loop, requests within one tick, sub-flows that stop with their
// owner, broadcasts in pre-order, disposal, the restart idiom and failures.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "game/framework/GameFlow.h"

using engine::CancellationToken;
using engine::CancellationTokenSource;
using engine::LogType;
using engine::Task;
using engine::testing::TestWorld;
using game::GameFlowStatus;

namespace {

// Runs small state machines frame by frame and compares the lines their states write to a shared
// context log. A flow enters its first state inside the RunAsync call; later requests change the
// index and status at once, but a waiting state notices them when the world steps, so its exit
// line carries the next frame's number. The log therefore fixes both the order and the frame of
// transitions, while status, index and the run's task show how a flow ended. Sub-flows are built
// with their owner's flow and write to the same context.
struct Ctx {
  std::vector<std::string> log;
};
using CtxFlow = game::GameFlow<Ctx>;
using State = game::GameFlowState<Ctx>;
using Log = std::vector<std::string>;

// A state that notes its entry, waits while its flow runs, and notes its exit: "<frame> <name> <what>".
class Waiter : public State {
 public:
  explicit Waiter(std::string name) : m_name(std::move(name)) {}
  Task<> RunAsync(CancellationToken token) override {
    Note("enter");
    // The wait returns when the flow stops running or is disposed. Cancelling the token throws out
    // of it instead, so a cancelled state leaves no exit line.
    co_await Flow()->WaitWhileRunningAsync(token);
    Note("exit");
  }
  void Note(const std::string& what) {
    // The context comes from the flow, so a state can note something only once it belongs to one.
    Context()->log.push_back(fmt::format("{} {} {}", engine::Time::FrameCount(), m_name, what));
  }
  const std::string& Name() const { return m_name; }

 private:
  std::string m_name;
};

// The states are separate types because ChangeState<T> selects by type; the name serves the log.
struct StateA : Waiter {
  StateA() : Waiter("A") {}
};
struct StateB : Waiter {
  StateB() : Waiter("B") {}
};
struct StateC : Waiter {
  StateC() : Waiter("C") {}
};

// Returns at once without a request: the loop runs it again until it finishes the flow itself.
struct Repeater : State {
  int runs = 0;
  Task<> RunAsync(CancellationToken) override {
    // The loop runs this state again without giving up the frame, so without the third run's
    // Finish the RunAsync call would not return.
    if (++runs == 3) Flow()->Finish();
    co_return;
  }
};

struct Thrower : State {
  Task<> RunAsync(CancellationToken) override {
    // The error comes one frame later, so it leaves a loop that has already been suspended, not
    // the RunAsync call itself.
    co_await engine::NextFrame();
    throw std::runtime_error("state failed");
  }
};

// Owns a sub-flow of SubA, SubB and awaits its run.
struct SubA : Waiter {
  SubA() : Waiter("SubA") {}
};
struct SubB : Waiter {
  SubB() : Waiter("SubB") {}
};
class Owner : public Waiter {
 public:
  Owner() : Waiter("Owner") {}
  std::shared_ptr<CtxFlow> CreateSubFlow(game::SubFlowBuilder<Ctx>& builder) override {
    return builder.CreateChildFlow({std::make_shared<SubA>(), std::make_shared<SubB>()});
  }
  Task<> RunAsync(CancellationToken token) override {
    Note("enter");
    // Awaiting the inner run makes the owner exit after its sub-states. It also means the owner
    // can't return until the sub-flow ends, which a change in the outer flow has to bring about.
    co_await SubFlow()->RunAsync(token);
    Note("exit");
  }
};

class GameFlowTest : public ::testing::Test {
 protected:
  // The order given here is the index order that Next and Index use. The flow keeps the context's
  // address, so the fixture has to outlive it.
  std::shared_ptr<CtxFlow> Make(std::vector<CtxFlow::StatePtr> states) { return CtxFlow::Create(&ctx, std::move(states)); }
  TestWorld world;
  Ctx ctx;
};

TEST_F(GameFlowTest, ANewFlowRunsItsFirstStateAtOnce) {
  auto flow = Make({std::make_shared<StateA>(), std::make_shared<StateB>()});
  EXPECT_EQ(flow->Status(), GameFlowStatus::None);
  EXPECT_EQ(flow->Index(), 0);
  Task<> run = flow->RunAsync({});
  EXPECT_EQ(ctx.log, (Log{"0 A enter"}));
  EXPECT_TRUE(flow->IsRunning());
  // Finish marks the flow at once, but A is still waiting; its exit is noted a frame later and the
  // run completes with it.
  flow->Finish();
  world.Step();
  EXPECT_TRUE(run.IsCompleted());
  EXPECT_EQ(ctx.log, (Log{"0 A enter", "1 A exit"}));
}

TEST_F(GameFlowTest, TheFirstChangeOfATickWinsAndTheNextStateStartsInTheSameContinuation) {
  auto flow = Make({std::make_shared<StateA>(), std::make_shared<StateB>(), std::make_shared<StateC>()});
  Task<> run = flow->RunAsync({});
  world.Step(2);
  State* b = flow->ChangeState<StateB>();
  // C's pointer comes back although the request is refused. A non-null result says that the state
  // exists, not that the flow will go there.
  State* c = flow->ChangeState<StateC>();
  EXPECT_EQ(b, flow->States()[1].get());
  EXPECT_EQ(c, flow->States()[2].get());  // found, but the pending request stands
  EXPECT_EQ(flow->Index(), 1);
  world.Step();
  // Both requests were made in frame 2. A leaves and B enters in frame 3, with no idle frame
  // between them.
  EXPECT_EQ(ctx.log, (Log{"0 A enter", "3 A exit", "3 B enter"}));
  flow->Finish();
  world.Step();
}

TEST_F(GameFlowTest, ChangeStateBeforeTheFirstRunChoosesTheFirstState) {
  auto flow = Make({std::make_shared<StateA>(), std::make_shared<StateB>()});
  flow->ChangeState<StateB>();
  Task<> run = flow->RunAsync({});
  EXPECT_EQ(ctx.log, (Log{"0 B enter"}));
  flow->Finish();
  world.Step();
}

TEST_F(GameFlowTest, ChangeStateIsATypeTestOverThisFlowOnly) {
  auto owner = std::make_shared<Owner>();
  auto flow = Make({std::make_shared<StateA>(), owner, std::make_shared<StateB>()});
  // States of Owner's sub-flow have to be requested on that sub-flow. A failed search leaves the
  // status as it was.
  EXPECT_EQ(flow->ChangeState<SubA>(), nullptr);  // sub-flow states are not searched
  EXPECT_EQ(flow->Status(), GameFlowStatus::None);
  flow->Interrupt();
  // All three states derive from Waiter, so the lowest index wins; asking for a shared base type
  // does not prefer the current state.
  EXPECT_EQ(flow->ChangeState<Waiter>(), flow->States()[0].get());  // the first that derives from it
  EXPECT_EQ(flow->Index(), 0);
}

TEST_F(GameFlowTest, CurrentStateAndDeliveryToSelf) {
  struct Taker : Waiter, game::IFlowReceiver<int> {
    Taker() : Waiter("Taker") {}
    void Receive(int* value) override { got = *value; }
    int got = 0;
  };
  auto taker = std::make_shared<Taker>();
  auto flow = Make({taker, std::make_shared<StateB>()});
  // A state's own IsCurrent compares it with the selected index and holds before the run; the
  // flow's version also requires the flow to be running.
  EXPECT_TRUE(taker->IsCurrent());
  EXPECT_FALSE(flow->IsCurrent(taker.get()));  // not running yet
  Task<> run = flow->RunAsync({});
  EXPECT_TRUE(flow->IsCurrent(taker.get()));
  int value = 7;
  taker->DeliverToSelf(&value);
  EXPECT_EQ(taker->got, 7);
  flow->ChangeState<StateB>();
  // The index moves with the request, so the state stops being current while its RunAsync is still
  // waiting.
  EXPECT_FALSE(taker->IsCurrent());
  flow->Finish();
  world.Step();
}

TEST_F(GameFlowTest, RequestsAfterFinishAreIgnoredUntilInterrupt) {
  auto flow = Make({std::make_shared<StateA>(), std::make_shared<StateB>()});
  flow->Finish();
  // Finished holds until Interrupt: the state is found and returned, but index and status stay.
  // After Interrupt the same request is accepted.
  EXPECT_NE(flow->ChangeState<StateB>(), nullptr);
  EXPECT_EQ(flow->Index(), 0);
  EXPECT_EQ(flow->Status(), GameFlowStatus::Finished);
  flow->Interrupt();
  flow->ChangeState<StateB>();
  EXPECT_EQ(flow->Index(), 1);
  EXPECT_EQ(flow->Status(), GameFlowStatus::TransitionRequested);
  EXPECT_EQ(flow->ChangeState<Owner>(), nullptr);  // no state of that type: nothing changes
  EXPECT_EQ(flow->Index(), 1);
}

TEST_F(GameFlowTest, NextAndRestart) {
  using S = GameFlowStatus;
  enum class Op { Next, NextLooping, Restart };
  enum class Then { Run, Finish, Interrupt, Nothing };
  struct Case {
    const char* name;
    int start;  // chosen by ChangeState, which leaves TransitionRequested
    Then then;
    Op op;
    int index;
    S status;
  };
  // Then::Run turns the pending start into Running, which lets the operation act. Next from index
  // 2 of three finishes and keeps index 2, while the looping form goes to 0. A pending or finished
  // flow ignores Next.
  const Case cases[] = {
      {"next inside the array", 0, Then::Run, Op::Next, 1, S::TransitionRequested},
      {"next past the end finishes", 2, Then::Run, Op::Next, 2, S::Finished},
      {"looping next wraps to the first", 2, Then::Run, Op::NextLooping, 0, S::TransitionRequested},
      {"next after finish does nothing", 1, Then::Finish, Op::NextLooping, 1, S::Finished},
      {"next over a pending request does nothing", 1, Then::Nothing, Op::Next, 1, S::TransitionRequested},
      {"restart after interrupt", 2, Then::Interrupt, Op::Restart, 0, S::TransitionRequested},
      {"restart while running", 2, Then::Run, Op::Restart, 0, S::TransitionRequested},
      {"restart after finish does nothing", 2, Then::Finish, Op::Restart, 2, S::Finished},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto flow = Make({std::make_shared<StateA>(), std::make_shared<StateB>(), std::make_shared<StateC>()});
    if (tc.start == 0) flow->ChangeState<StateA>();
    if (tc.start == 1) flow->ChangeState<StateB>();
    if (tc.start == 2) flow->ChangeState<StateC>();
    // Stays an empty task in the rows that start no run.
    Task<> run;
    if (tc.then == Then::Run) run = flow->RunAsync({});
    if (tc.then == Then::Finish) flow->Finish();
    if (tc.then == Then::Interrupt) flow->Interrupt();
    if (tc.op == Op::Next) flow->Next(false);
    if (tc.op == Op::NextLooping) flow->Next(true);
    if (tc.op == Op::Restart) flow->Restart();
    EXPECT_EQ(flow->Index(), tc.index);
    EXPECT_EQ(flow->Status(), tc.status);
    // Ends a loop started by this row and gives its state a frame to leave the wait before the
    // next row begins.
    flow->Dispose();
    world.Step();
  }
}

TEST_F(GameFlowTest, AStateThatReturnsWithoutARequestRunsAgainAtOnce) {
  auto repeater = std::make_shared<Repeater>();
  auto flow = Make({repeater});
  Task<> run = flow->RunAsync({});
  // No frame is stepped: the three runs take place inside the RunAsync call, which returns a
  // completed task.
  EXPECT_TRUE(run.IsCompleted());
  EXPECT_EQ(repeater->runs, 3);
  EXPECT_EQ(flow->Status(), GameFlowStatus::Finished);
}

TEST_F(GameFlowTest, InterruptRunsTheSameStateAgainFromItsBeginning) {
  auto flow = Make({std::make_shared<StateA>(), std::make_shared<StateB>()});
  Task<> run = flow->RunAsync({});
  flow->Interrupt();
  world.Step();
  // Exit and new entry share frame 1, as with a change of state, but the index is unchanged.
  EXPECT_EQ(ctx.log, (Log{"0 A enter", "1 A exit", "1 A enter"}));
  flow->Finish();
  world.Step();
}

TEST_F(GameFlowTest, RunningARunningFlowCompletesAtOnce) {
  auto flow = Make({std::make_shared<StateA>()});
  Task<> first = flow->RunAsync({});
  Task<> second = flow->RunAsync({});
  // A second loop would enter A twice. The completed task says nothing about the first run, which
  // goes on until Finish.
  EXPECT_TRUE(second.IsCompleted());
  EXPECT_EQ(ctx.log, (Log{"0 A enter"}));
  flow->Finish();
  world.Step();
}

TEST_F(GameFlowTest, ASubFlowEndsWhenItsOwnersFlowChangesState) {
  auto owner = std::make_shared<Owner>();
  auto flow = Make({owner, std::make_shared<StateB>()});
  Task<> run = flow->RunAsync({});
  world.Step();
  flow->ChangeState<StateB>();
  world.Step();
  // In frame 2 the stop travels outwards: SubA leaves first, then the owner that awaited it, and B
  // enters last. B therefore does not overlap with a state of the old tree.
  EXPECT_EQ(ctx.log, (Log{"0 Owner enter", "0 SubA enter", "2 SubA exit", "2 Owner exit", "2 B enter"}));
  EXPECT_EQ(owner->SubFlow()->Status(), GameFlowStatus::Finished);
  EXPECT_EQ(owner->SubFlow()->Parent(), flow.get());
  flow->Finish();
  world.Step();
}

// A chain of sub-flows depth levels below the state: each level owns one Nest, the last one waits
// while its flow runs. A leaf re-run without bound (the flow hanging its frame) fails the run.
class Nest : public State {
 public:
  explicit Nest(int depth) : m_depth(depth) {}
  std::shared_ptr<CtxFlow> CreateSubFlow(game::SubFlowBuilder<Ctx>& builder) override {
    // Depth 0 has no sub-flow, and RunAsync takes a missing sub-flow as the mark of the leaf.
    if (m_depth == 0) return nullptr;
    return builder.CreateChildFlow({std::make_shared<Nest>(m_depth - 1)});
  }
  Task<> RunAsync(CancellationToken token) override {
    if (SubFlow()) {
      co_await SubFlow()->RunAsync(token);
      co_return;
    }
    Context()->log.push_back("leaf");
    // The line is logged before the check, so the 51st run throws. The error passes up through the
    // awaiting levels and faults the root's task, which the test can report, where an endless loop
    // would hang it.
    if (Context()->log.size() > 50) throw std::runtime_error("the leaf re-ran without bound");
    co_await Flow()->WaitWhileRunningAsync(token);
  }

 private:
  int m_depth;
};

// Five levels of flows, as in the game: a request on the root ends every level below it within the
// frame it is seen, whatever the request.
TEST_F(GameFlowTest, ARequestOnTheRootEndsEverySubFlowOfADeepTree) {
  enum class Request { ChangeState, Finish, Interrupt };
  const struct Case {
    const char* name;
    Request request;
    size_t leafRuns;            // the leaf's runs once the request was seen
    GameFlowStatus subStatus;   // every sub-flow's status then
    bool rootDone;
  } cases[] = {
      {"change state", Request::ChangeState, 1, GameFlowStatus::Finished, false},
      {"finish", Request::Finish, 1, GameFlowStatus::Finished, true},
      {"interrupt: the tree runs again once", Request::Interrupt, 2, GameFlowStatus::Running, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one context, and the leaf's limit counts the lines in this log.
    ctx.log.clear();
    // Depth 4 gives sub-flows holding depths 3, 2, 1 and 0, which with the root's flow makes five.
    auto top = std::make_shared<Nest>(4);
    auto flow = Make({top, std::make_shared<StateB>()});
    Task<> run = flow->RunAsync({});
    world.Step();
    ASSERT_EQ(ctx.log, Log{"leaf"});
    if (c.request == Request::ChangeState) flow->ChangeState<StateB>();
    if (c.request == Request::Finish) flow->Finish();
    if (c.request == Request::Interrupt) flow->Interrupt();
    // One step has to be enough for the whole depth: a level that needed a frame of its own would
    // leave the lower ones with the wrong status here.
    world.Step();
    EXPECT_NE(run.Status(), engine::TaskStatus::Faulted) << "the leaf re-ran without bound";
    EXPECT_EQ(std::count(ctx.log.begin(), ctx.log.end(), "leaf"), static_cast<long>(c.leafRuns));
    int levels = 0;
    // Each sub-flow has a single state, so index 0 leads one level down until the leaf ends the
    // walk. The root's flow is level 1, hence the + 2 in the message.
    for (State* s = top.get(); s->SubFlow(); s = s->SubFlow()->States()[0].get(), ++levels) {
      EXPECT_EQ(s->SubFlow()->Status(), c.subStatus) << "level " << levels + 2;
    }
    EXPECT_EQ(levels, 4);
    EXPECT_EQ(run.IsCompleted(), c.rootDone);
    // Rows that are still running need this to complete their task; for the finished row it
    // changes nothing.
    flow->Finish();
    world.Step();
    EXPECT_TRUE(run.IsCompleted());
  }
}

TEST_F(GameFlowTest, AStateLeavesItsSubFlowThroughItsOwnersFlow) {
  auto owner = std::make_shared<Owner>();
  auto flow = Make({owner, std::make_shared<StateB>()});
  Task<> run = flow->RunAsync({});
  // A plain pointer is enough because the owner state keeps its sub-flow for the whole test.
  CtxFlow* sub = owner->SubFlow();
  sub->ChangeState<SubB>();
  world.Step();
  // Asking the sub-flow itself for StateB would find nothing, since the search stays within one
  // flow. Its parent holds StateB and stops the sub-flow as part of the change.
  sub->Parent()->ChangeState<StateB>();  // as SubB's handler would
  world.Step();
  EXPECT_EQ(ctx.log, (Log{"0 Owner enter", "0 SubA enter", "1 SubA exit", "1 SubB enter", "2 SubB exit",
                          "2 Owner exit", "2 B enter"}));
  flow->Finish();
  world.Step();
}

// The restart idiom: Finish, Interrupt, ChangeState, RunAsync while an earlier loop still awaits a
// state. The earlier state keeps waiting, no state runs twice, and both loops end on Finish.
TEST_F(GameFlowTest, RestartIdiomRunsNoStateTwice) {
  auto flow = Make({std::make_shared<StateA>(), std::make_shared<StateB>()});
  Task<> first = flow->RunAsync({});
  world.Step();
  // These four calls fall within one frame, so when A's wait is next checked the flow is running
  // again and A does not see the Finish. It still waits beside B, and the last Finish releases
  // both in frame 5.
  flow->Finish();
  flow->Interrupt();
  flow->ChangeState<StateB>();
  Task<> second = flow->RunAsync({});
  world.Step(3);
  EXPECT_EQ(ctx.log, (Log{"0 A enter", "1 B enter"}));
  flow->Finish();
  world.Step();
  EXPECT_EQ(ctx.log, (Log{"0 A enter", "1 B enter", "5 A exit", "5 B exit"}));
  EXPECT_TRUE(first.IsCompleted());
  EXPECT_TRUE(second.IsCompleted());
}

// Receivers of an interface and of the concrete type, nested two levels deep.
struct IService {
  virtual ~IService() = default;
};
// Derives from IService, so one object can be broadcast under either type.
struct Service : IService {};

class Receiver : public Waiter, public game::IFlowReceiver<IService> {
 public:
  explicit Receiver(std::string name, std::vector<CtxFlow::StatePtr> children = {})
      : Waiter(std::move(name)), m_children(std::move(children)) {}
  // Notes null separately, so a value lost on its way to a nested state would show in the log.
  void Receive(IService* value) override { Context()->log.push_back(Name() + (value ? " got" : " got none")); }
  std::shared_ptr<CtxFlow> CreateSubFlow(game::SubFlowBuilder<Ctx>& builder) override {
    return builder.CreateChildFlow(m_children);
  }

 private:
  std::vector<CtxFlow::StatePtr> m_children;
};
class ConcreteOnly : public Waiter, public game::IFlowReceiver<Service> {
 public:
  ConcreteOnly() : Waiter("Concrete") {}
  // Takes Service by that name alone; a broadcast of IService passes it by even when the object is
  // a Service.
  void Receive(Service*) override { Context()->log.push_back("Concrete got"); }
};

TEST_F(GameFlowTest, BroadcastReachesNestedReceiversOfTheNamedTypeInPreOrder) {
  auto deep = std::make_shared<Receiver>("deep");
  auto flow = Make({
      std::make_shared<Receiver>("r1", std::vector<CtxFlow::StatePtr>{
                                           std::make_shared<Receiver>("r1.1", std::vector<CtxFlow::StatePtr>{deep}),
                                           std::make_shared<ConcreteOnly>(),
                                           std::make_shared<Receiver>("r1.2")}),
      std::make_shared<StateA>(),
      std::make_shared<Receiver>("r2"),
  });
  Service service;
  // The first broadcast covers the whole tree before the second starts, which is why "Concrete
  // got" comes last although that state precedes r1.2. The flow is not running, so delivery does
  // not depend on which state is current.
  flow->Broadcast<IService>(&service).Broadcast<Service>(&service);
  EXPECT_EQ(ctx.log, (Log{"r1 got", "r1.1 got", "deep got", "r1.2 got", "r2 got", "Concrete got"}));
  EXPECT_EQ(deep->Context(), &ctx);
}

TEST_F(GameFlowTest, InitialisationGivesEveryStateItsFlowBeforeAnySubFlowAndRunsInnerStatesFirst) {
  struct Probe : Waiter {
    explicit Probe(std::string name, bool withSub = false) : Waiter(std::move(name)), m_withSub(withSub) {}
    std::shared_ptr<CtxFlow> CreateSubFlow(game::SubFlowBuilder<Ctx>& builder) override {
      Context()->log.push_back(Name() + " sub, flow set: " + (Flow() ? "yes" : "no"));
      if (!m_withSub) return nullptr;
      return builder.CreateChildFlow({std::make_shared<Probe>(Name() + ".1")});
    }
    void OnInitialize() override { Context()->log.push_back(Name() + " init"); }
    bool m_withSub;
  };
  auto flow = Make({std::make_shared<Probe>("p1", true), std::make_shared<Probe>("p2")});
  // p1's sub-flow is finished, including p1.1's init, before p2 is asked for one. The outer states
  // are initialised after that, so OnInitialize may rely on the sub-flows being there.
  EXPECT_EQ(ctx.log, (Log{"p1 sub, flow set: yes", "p1.1 sub, flow set: yes", "p1.1 init", "p2 sub, flow set: yes",
                          "p1 init", "p2 init"}));
}

TEST_F(GameFlowTest, DisposingTheRootKillsTheWholeTree) {
  auto owner = std::make_shared<Owner>();
  auto flow = Make({owner, std::make_shared<StateB>()});
  Task<> run = flow->RunAsync({});
  flow->Dispose();
  // Both flows are dead as soon as Dispose returns, but their states leave the waits in the next
  // frame. Code that holds a flow must ask IsDead, as the status still says Running.
  EXPECT_TRUE(flow->IsDead());
  EXPECT_TRUE(owner->SubFlow()->IsDead());
  EXPECT_EQ(flow->ChangeState<StateB>(), nullptr);
  world.Step();
  EXPECT_TRUE(run.IsCompleted());
  EXPECT_EQ(ctx.log, (Log{"0 Owner enter", "0 SubA enter", "1 SubA exit", "1 Owner exit"}));
  EXPECT_EQ(flow->Status(), GameFlowStatus::Running);  // disposal leaves the status alone
}

TEST_F(GameFlowTest, AStatesErrorFaultsTheRunAndLeavesTheStatusRunning) {
  auto flow = Make({std::make_shared<Thrower>(), std::make_shared<StateA>()});
  Task<> run = flow->RunAsync({});
  world.Step();
  ASSERT_TRUE(run.IsCompleted());
  EXPECT_THROW(run.GetResult(), std::runtime_error);
  // The index still names the state that failed. RunAsync logs nothing, so whoever holds the task
  // has to read the error from it.
  EXPECT_EQ(flow->Status(), GameFlowStatus::Running);
  EXPECT_EQ(flow->Index(), 0);
  EXPECT_EQ(world.CountLogs(LogType::Exception), 0);
}

TEST_F(GameFlowTest, CancellationLeavesTheLoopWithTheStatusRunning) {
  CancellationTokenSource cts;
  auto flow = Make({std::make_shared<StateA>(), std::make_shared<StateB>()});
  Task<> run = flow->RunAsync(cts.Token());
  cts.Cancel();
  world.Step();
  EXPECT_EQ(run.Status(), engine::TaskStatus::Canceled);
  EXPECT_EQ(flow->Status(), GameFlowStatus::Running);
  // The missing exit line shows that cancellation threw out of the wait. Unlike Finish, it leaves
  // the flow's status as it was.
  EXPECT_EQ(ctx.log, (Log{"0 A enter"}));
}

TEST_F(GameFlowTest, RunLogsAnErrorButNotACancellation) {
  auto failing = Make({std::make_shared<Thrower>()});
  // Run hands no task back, so an error has to be logged or it would be lost.
  failing->Run({});
  world.Step();
  EXPECT_EQ(world.CountLogs(LogType::Exception), 1);

  CancellationTokenSource cts;
  auto waiting = Make({std::make_shared<StateA>()});
  waiting->Run(cts.Token());
  cts.Cancel();
  world.Step();
  // Still the one entry from the failing flow above; the cancelled run added none. The log line
  // says frame 1 because that flow has already used one step.
  EXPECT_EQ(world.CountLogs(LogType::Exception), 1);
  EXPECT_EQ(ctx.log, (Log{"1 A enter"}));
}

TEST_F(GameFlowTest, LogStateNamesTheStateAndStatus) {
  auto flow = Make({std::make_shared<StateA>()});
  flow->LogState("hello");
  // The first part is the state's type name, not the "A" it was constructed with; None shows that
  // logging works before a run.
  EXPECT_TRUE(world.HasLog(LogType::Log, "StateA | None | hello"));
}

TEST_F(GameFlowTest, NullStatesAreRefusedAndNoStatesMakeADeadFlow) {
  // The null is refused when the flow is created, so it can't come up in the middle of a run.
  EXPECT_THROW(Make({std::make_shared<StateA>(), nullptr}), engine::ArgumentNullException);
  auto empty = Make({});
  EXPECT_TRUE(empty->IsDead());
  Task<> run = empty->RunAsync({});
  // With no state to enter, the run has to end at once instead of waiting or indexing an empty
  // array.
  EXPECT_TRUE(run.IsCompleted());
}

}  // namespace
