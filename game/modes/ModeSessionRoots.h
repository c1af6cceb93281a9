#pragma once
// The two mode session roots, states of the game root's sub-flow beside the front-end root. Each
// builds its mode's sub-flow once (start screen, play session, result and ranking states) and each
// run is one visit to the mode: it leases the throw loop, loads the session's views (result, play
// start, mode B's second result, the HUD, the overlay, the caption) one at a time and hands each to
// the mode's sub-flow as soon as it is loaded, builds the in-session user interface in a new
// interaction registry, refreshes the board's cached local entries, runs the sub-flow from its
// start screen until a state finishes it and then changes the game root's sub-flow back to the
// front end. Every way out releases what was loaded, in reverse order, clears the registry and
// ends the lease; a failed or cancelled visit does not return to the front end.
//   ModeASessionRoot  mode A: HUD SessionHud; five views
//   ModeBSessionRoot  mode B: HUD AnimatorFlagPanel; six views (also the second result view)
// The view anchor (SceneProviderA) parents the views, the stage anchor (SceneProviderB) the overlay
// and the caption.

#include <memory>

#include "engine/core/Ref.h"
#include "game/flow/FlowTargets.h"
#include "game/framework/IFlowReceiver.h"
#include "game/presentation/SceneProviderA.h"
#include "game/presentation/SceneProviderB.h"
#include "game/services/ranking/IRankingManager.h"
#include "game/ui/InteractionRegistry.h"

namespace game {

class ModeAPlaySessionState;
class ModeBPlaySessionState;

// What both roots keep: the broadcast services and the visit's registry.
class ModeSessionRootParts : public IFlowReceiver<IRankingManager>,
                             public IFlowReceiver<SceneProviderA>,
                             public IFlowReceiver<SceneProviderB> {
 public:
  void Receive(IRankingManager* manager) override { m_rankingManager = manager; }
  void Receive(SceneProviderA* anchor) override { m_viewAnchor = anchor; }
  void Receive(SceneProviderB* anchor) override { m_stageAnchor = anchor; }

  IRankingManager* RankingManager() const noexcept { return m_rankingManager; }
  SceneProviderA* ViewAnchor() const noexcept { return m_viewAnchor.Get(); }
  SceneProviderB* StageAnchor() const noexcept { return m_stageAnchor.Get(); }
  // The registry of the current (or last) visit.
  const std::shared_ptr<InteractionRegistry>& Registry() const noexcept { return m_registry; }

 protected:
  IRankingManager* m_rankingManager = nullptr;
  engine::Ref<SceneProviderA> m_viewAnchor;
  engine::Ref<SceneProviderB> m_stageAnchor;
  std::shared_ptr<InteractionRegistry> m_registry;
};

class ModeASessionRoot final : public ModeASessionTarget, public ModeSessionRootParts {
 public:
  ModeASessionRoot() = default;
  std::shared_ptr<RootFlow> CreateSubFlow(SubFlowBuilder<IFlowContext>& builder) override;
  engine::Task<> RunAsync(engine::CancellationToken token) override;
  ModeAPlaySessionState* PlaySession() const noexcept { return m_playSession; }

 private:
  ModeAPlaySessionState* m_playSession = nullptr;
};

class ModeBSessionRoot final : public ModeBSessionTarget, public ModeSessionRootParts {
 public:
  ModeBSessionRoot() = default;
  std::shared_ptr<RootFlow> CreateSubFlow(SubFlowBuilder<IFlowContext>& builder) override;
  engine::Task<> RunAsync(engine::CancellationToken token) override;
  ModeBPlaySessionState* PlaySession() const noexcept { return m_playSession; }

 private:
  ModeBPlaySessionState* m_playSession = nullptr;
};

}  // namespace game
