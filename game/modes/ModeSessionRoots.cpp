/*
 * Builds each mode's sub-flow and carries out a visit to it. CreateSubFlow lists the states and
 * remembers the play session; RunAsync then forwards to the shared coroutine RunVisitAsync, with
 * the HUD, session and start types as template arguments. That coroutine keeps everything it
 * acquires in one VisitViews object, broadcasts each piece to the sub-flow, builds the user
 * interface and only then runs the flow. Cleanup rests on that object's destructor, so it is the
 * same for a normal end, an exception and a cancellation.
 */
#include "game/modes/ModeSessionRoots.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "game/framework/SceneComponentRequest.h"
#include "game/gameplay/ThrowPhaseController.h"
#include "game/modes/ModeStartStates.h"
#include "game/flow/ChoiceDialogState.h"
#include "game/flow/SelectionScreen.h"
#include "game/modes/ModeContinueMenuStates.h"
#include "game/modes/ModeRankingStates.h"
#include "game/modes/ModeResultStates.h"
#include "game/modes/RankingResultState.h"
#include "game/modes/RankingSubmitState.h"
#include "game/modes/PlaySessionStates.h"
#include "game/modes/SessionViews.h"
#include "game/ui/AnimatedPanels.h"
#include "game/ui/AnimatorFlagPanel.h"
#include "game/ui/PlatformTextTables.h"
#include "game/ui/ScreenViewExtensions.h"
#include "game/ui/SessionHud.h"
#include "game/ui/SessionUiBuilder.h"

namespace game {
namespace {

// The result views of both modes.
using ResultView = AnimatedPanel;
using AltResultView = ModeBAnimatedPanel;

// Copies of the table's strings, so a visit's keys stay alive in the coroutine frame across its
// awaits.
struct VisitKeys {
  std::string hud;
  std::string overlay;
  std::string sessionUi;
  std::string altResult;  // empty: the mode has no second result view
};

// What one visit loaded; the destructor releases it in reverse order of loading.
template <class THud>
struct VisitViews {
  ComponentLease<ThrowPhaseController> lease;
  // Set only once the lease has been acquired, so a failed acquisition leaves the destructor
  // nothing to dispose.
  bool leased = false;
  LoadedView<ResultView> result;
  LoadedView<PlayStartView> playStart;
  LoadedView<AltResultView> altResult;
  LoadedView<THud> hud;
  LoadedView<InPlayOverlayView> overlay;
  LoadedView<CaptionView> caption;
  // Also held by the root's registry slot, so dropping this pointer alone would not end the
  // sequences; the destructor clears the registry explicitly.
  std::shared_ptr<InteractionRegistry> registry;

  // ReleaseView is called on every view, loaded or not: mode A never fills altResult, and a visit
  // that fails at the HUD leaves the HUD, overlay and caption empty. A view added to the visit
  // needs its own line here, placed by its load order.
  ~VisitViews() {
    caption.ReleaseView();
    overlay.ReleaseView();
    hud.ReleaseView();
    altResult.ReleaseView();
    playStart.ReleaseView();
    result.ReleaseView();
    // The registry's sequences end with the visit.
    if (registry) registry->Clear();
    if (leased) lease.Dispose();
  }
};

// Without an anchor the parent is null, and the views are loaded with that instead of failing the
// visit.
engine::Transform* TransformOf(engine::Component* anchor) { return anchor ? anchor->GetTransform() : nullptr; }

template <class T>
T* Loaded(const LoadedView<T>& view, const char* what) {
  // The view is already stored in the visit when this is called, so throwing here still releases
  // it.
  T* instance = view.View.Get();
  if (!instance) throw engine::NullReferenceException(std::string("The loaded ") + what + " has no component of its class");
  return instance;
}

// Mode B fills all four keys. Mode A leaves altResult empty, and that emptiness is what makes the
// visit skip the second result view.
VisitKeys KeysOf(bool modeB) {
  if (modeB) {
    const PlatformTextTables::ModeBViewKeys& b = PlatformTextTables::ModeB();
    return VisitKeys{b.ModeBHudKey, b.ModeBOverlayKey, b.ModeBSessionUiKey, b.AltResultViewKey};
  }
  const PlatformTextTables::ModeAViewKeys& a = PlatformTextTables::ModeA();
  return VisitKeys{a.ModeAHudKey, a.ModeAOverlayKey, a.ModeASessionUiKey, {}};
}

// The keys are made inside the visit: an aggregate argument of a coroutine is not passed safely
// by every compiler the game builds with.
template <class THud, class TPlaySession, class TStart>
engine::Task<> RunVisitAsync(RootFlowState& root, ModeSessionRootParts& parts, std::shared_ptr<InteractionRegistry>& registrySlot,
                             TPlaySession* playSession, const IRankingBoard* board, bool modeB,
                             engine::CancellationToken token) {
  const VisitKeys keys = KeysOf(modeB);
  RootFlow* modeFlow = root.SubFlow();
  // Checked before anything is acquired. The play session pointer is null until CreateSubFlow has
  // run.
  if (!modeFlow || !playSession) throw engine::InvalidOperationException("The session root has no mode sub-flow");
  engine::Transform* viewParent = TransformOf(parts.ViewAnchor());
  engine::Transform* stageParent = TransformOf(parts.StageAnchor());
  // Must outlive every await below, as its destructor is the only place where the views and the
  // lease are given back.
  VisitViews<THud> visit;

  visit.lease = co_await SceneComponentRequest<ThrowPhaseController>::AcquireAsync(token);
  visit.leased = true;
  // Cancellation may arrive while the lease is being acquired. It is already recorded in the
  // visit, so leaving here disposes it.
  if (token.IsCancellationRequested()) throw engine::OperationCanceledException();
  ThrowPhaseController* loop = visit.lease.Value().Get();
  modeFlow->Broadcast<ThrowPhaseController>(loop);

  // Each load is awaited and stored in the visit before the next one starts. If the third load
  // throws, the first two are therefore released, and the states have already received them.
  visit.result = co_await ScreenViewExtensions::LoadViewAsync<ResultView>(PlatformTextTables::Session().SessionPanelViewKey,
                                                                          viewParent, token);
  modeFlow->Broadcast<ResultView>(Loaded(visit.result, "result view"));
  visit.playStart = co_await ScreenViewExtensions::LoadViewAsync<PlayStartView>(PlatformTextTables::Session().PlayStartViewKey,
                                                                                viewParent, token);
  modeFlow->Broadcast<PlayStartView>(Loaded(visit.playStart, "play start view"));
  // Only mode B has this key, so in mode A no state is sent a second result view.
  if (!keys.altResult.empty()) {
    visit.altResult = co_await ScreenViewExtensions::LoadViewAsync<AltResultView>(keys.altResult, viewParent, token);
    modeFlow->Broadcast<AltResultView>(Loaded(visit.altResult, "second result view"));
  }
  visit.hud = co_await ScreenViewExtensions::LoadViewAsync<THud>(keys.hud, viewParent, token);
  THud* hud = Loaded(visit.hud, "HUD");
  // Broadcast under the concrete HUD type, SessionHud or AnimatorFlagPanel, so a receiver must be
  // declared for exactly the type its mode uses.
  modeFlow->Broadcast<THud>(hud);
  visit.overlay = co_await ScreenViewExtensions::LoadViewAsync<InPlayOverlayView>(keys.overlay, stageParent, token);
  modeFlow->Broadcast<InPlayOverlayView>(Loaded(visit.overlay, "overlay view"));
  visit.caption =
      co_await ScreenViewExtensions::LoadViewAsync<CaptionView>(PlatformTextTables::Session().CaptionViewKey, stageParent, token);
  modeFlow->Broadcast<CaptionView>(Loaded(visit.caption, "caption view"));

  visit.registry = std::make_shared<InteractionRegistry>();
  // The root keeps this pointer after the visit, so Registry() then returns a registry that has
  // been cleared. The next visit replaces it with a new one.
  registrySlot = visit.registry;
  // The interface is built against the play session's own inner flow, one level below the mode's
  // sub-flow.
  RootFlow* inPlayFlow = playSession->SubFlow();
  if (!inPlayFlow) throw engine::InvalidOperationException("The play session has no in-play sub-flow");
  // Awaited before the flow runs, so the interface is complete when the start screen opens. The
  // inner flow is passed as a shared pointer, which requires it to be owned by one already.
  co_await SessionUiBuilder::BuildAsync<IFlowContext>(hud, inPlayFlow->shared_from_this(), root.Context(), visit.registry, loop,
                                                      playSession, keys.sessionUi, token);

  // Skipped without a manager or a board. The return values are not used; the calls are made for
  // their effect on the manager's cached entries.
  if (IRankingManager* manager = parts.RankingManager(); manager && board) {
    manager->GetLocalBestEntry(*board);
    manager->GetLocalTopEntries(*board);
  }

  modeFlow->Interrupt();
  // The sub-flow is reused by every visit, so the start state is requested explicitly each time,
  // before the run begins.
  modeFlow->ChangeState<TStart>();
  co_await modeFlow->RunAsync(token);
  // An exception or cancellation leaves at an await above and never gets here. The visit's views
  // are released after this request, when the coroutine's locals are destroyed.
  root.Flow()->ChangeState<FrontEndRootTarget>();
}

}  // namespace

// [SECTION] Mode A

std::shared_ptr<RootFlow> ModeASessionRoot::CreateSubFlow(SubFlowBuilder<IFlowContext>& builder) {
  auto playSession = std::make_shared<ModeAPlaySessionState>();
  // A plain pointer without ownership; the shared pointer goes into the state list of the child
  // flow below.
  m_playSession = playSession.get();
  using Submit = RankingSubmitState<ModeARankingState>;
  // Every state that another one requests by type has to be in this list. The result state, for
  // example, may go to Submit or to SelectionScreen<Submit>, so both are here.
  return builder.CreateChildFlow({std::make_shared<ModeAStartState>(), playSession, std::make_shared<ModeAResultState>(),
                                  std::make_shared<Submit>(Context()->ModeAResult()),
                                  std::make_shared<RankingResultState<ModeARankingState>>(),
                                  std::make_shared<ChoiceDialogState<Submit, ModeARankingState>>(),
                                  std::make_shared<ModeARankingState>(), std::make_shared<ModeAContinueMenuState>(),
                                  std::make_shared<SelectionScreen<Submit>>()});
}

engine::Task<> ModeASessionRoot::RunAsync(engine::CancellationToken token) {
  // The root is passed twice, once as the flow state and once as the holder of the received
  // services. The board is a raw pointer to the result that the context shares.
  co_await RunVisitAsync<SessionHud, ModeAPlaySessionState, ModeAStartState>(*this, *this, m_registry, m_playSession,
                                                                              Context()->ModeAResult().get(), false, token);
}

// [SECTION] Mode B

std::shared_ptr<RootFlow> ModeBSessionRoot::CreateSubFlow(SubFlowBuilder<IFlowContext>& builder) {
  auto playSession = std::make_shared<ModeBPlaySessionState>();
  m_playSession = playSession.get();
  using Submit = RankingSubmitState<ModeBRankingState>;
  // Differs from mode A's list by the additional ModeBAltResultState, which receives the second
  // result view.
  return builder.CreateChildFlow({std::make_shared<ModeBStartState>(), playSession, std::make_shared<ModeBResultState>(),
                                  std::make_shared<ModeBAltResultState>(), std::make_shared<Submit>(Context()->ModeBResult()),
                                  std::make_shared<RankingResultState<ModeBRankingState>>(),
                                  std::make_shared<ChoiceDialogState<Submit, ModeBRankingState>>(),
                                  std::make_shared<ModeBRankingState>(), std::make_shared<ModeBContinueMenuState>(),
                                  std::make_shared<SelectionScreen<Submit>>()});
}

engine::Task<> ModeBSessionRoot::RunAsync(engine::CancellationToken token) {
  // The true selects mode B's keys, including the one for the second result view.
  co_await RunVisitAsync<AnimatorFlagPanel, ModeBPlaySessionState, ModeBStartState>(*this, *this, m_registry, m_playSession,
                                                                                     Context()->ModeBResult().get(), true, token);
}

}  // namespace game
