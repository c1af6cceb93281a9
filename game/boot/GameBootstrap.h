#pragma once
// GameBootstrap: the one scene component that starts the game. Its Start sets the frame rate and
// runs the start-up sequence: ranking and saved data, master data, achievements, object assets,
// language, the game's action map; then it builds the root flow of four states (boot, splash,
// game root, quit), hands the flow the ranking manager and three scene components, and awaits the
// flow until the application ends. It is the composition root: it implements the flow context of
// the root flow and every flow below it (the game's actions, the per-play counters and the two
// modes' play results), and nothing depends on it.

#include <memory>
#include <optional>

#include "engine/core/CancellationToken.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/task/Task.h"
#include "game/flow/FlowSharedData.h"
#include "game/flow/IFlowContext.h"
#include "game/flow/ModeAPlayResult.h"
#include "game/flow/ModeBPlayResult.h"
#include "game/flow/RootFlow.h"
#include "game/gameplay/GameParameterAsset.h"
#include "game/gameplay/GameParameters.h"
#include "game/services/input/ActionMapScope.h"
#include "game/services/input/InputActionSet.h"
#include "game/services/ranking/RankingManager.h"

namespace game {

class GameBootstrap final : public engine::MonoBehaviour, public IFlowContext {
 public:
  ENGINE_TYPE_NAME(GameBootstrap)

  // Entries per board of the local ranking.
  static constexpr int LocalRankingCapacity = 10;

  // Copied to the engine's target frame rate at start; 60 by default.
  int TargetFrameRate() const noexcept { return m_targetFrameRate; }
  void SetTargetFrameRate(int fps) noexcept { m_targetFrameRate = fps; }
  // Mode A's tuning asset (scene data), wrapped into ModeAResult.
  GameParameters* ModeAParameters() const noexcept { return m_modeAParameters.Get(); }
  void SetModeAParameters(engine::Ref<GameParameters> parameters) { m_modeAParameters = std::move(parameters); }
  // Mode B's tuning asset (scene data), wrapped into ModeBResult.
  GameParameterAsset* ModeBParameters() const noexcept { return m_modeBParameters.Get(); }
  void SetModeBParameters(engine::Ref<GameParameterAsset> parameters) { m_modeBParameters = std::move(parameters); }

  // The actions of the game's action map; InvalidOperationException before the map is bound.
  const InputActionSet& GetActions() const override;
  // The switch to the game's action map (none before it is bound).
  const std::optional<ActionMapScope>& ActionScope() const noexcept override { return m_actionScope; }
  // The per-play counters shared by the play states (made by the start-up sequence).
  const std::shared_ptr<FlowSharedData>& SharedData() const noexcept override { return m_sharedData; }
  void SetSharedData(std::shared_ptr<FlowSharedData> data) { m_sharedData = std::move(data); }
  // Mode A's and mode B's play results (made by the start-up sequence over the tuning assets).
  const std::shared_ptr<ModeAPlayResult>& ModeAResult() const noexcept override { return m_modeAResult; }
  void SetModeAResult(std::shared_ptr<ModeAPlayResult> result) { m_modeAResult = std::move(result); }
  const std::shared_ptr<ModeBPlayResult>& ModeBResult() const noexcept override { return m_modeBResult; }
  void SetModeBResult(std::shared_ptr<ModeBPlayResult> result) { m_modeBResult = std::move(result); }

  // The ranking manager while the start-up sequence holds it (null before it is built and after
  // it is released).
  const std::shared_ptr<RankingManager>& Ranking() const noexcept { return m_ranking; }
  // The root flow once built (it stays readable, dead, after the sequence has disposed it).
  const std::shared_ptr<RootFlow>& Flow() const noexcept { return m_rootFlow; }

  void Start() override;
  void Reflect(engine::Reflector& r) override;

 private:
  // The start-up sequence. It takes its component as a Ref rather than running as a member
  // coroutine: destroying the component must reach the sequence as the cancellation of `token`
  // (acquisitions then end normally and the flow's states see the token), not stop it at its next
  // resume.
  static engine::Task<> InitializeAsync(engine::Ref<GameBootstrap> self, engine::CancellationToken token);

  int m_targetFrameRate = 60;
  engine::Ref<GameParameters> m_modeAParameters;
  engine::Ref<GameParameterAsset> m_modeBParameters;
  std::optional<ActionMapScope> m_actionScope;
  std::shared_ptr<FlowSharedData> m_sharedData;
  std::shared_ptr<ModeAPlayResult> m_modeAResult;
  std::shared_ptr<ModeBPlayResult> m_modeBResult;

  std::shared_ptr<RankingManager> m_ranking;
  std::shared_ptr<RootFlow> m_rootFlow;
  engine::CancellationTokenSource m_startCts;
};

}  // namespace game
