#pragma once
// ThrowPhaseController: owns the throw loop, a flow of five states over this controller
// (ThrowLoopStates.h, AimState.h). It starts ended; the play session begins a play paused
// (BeginThrowLoopAsync, not awaited), unpauses it with SetPaused(false), and ends it with an awaited
// EndThrowLoopAsync. It answers scene-component requests for itself and pushes one value into
// ThrowSignals per throw.
#include <memory>
#include <string_view>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "game/framework/GameFlow.h"
#include "game/framework/IComponentRequest.h"
#include "game/framework/MessageListener.h"
#include "game/framework/MessageSubscriberList.h"
#include "game/gameplay/AimState.h"
#include "game/gameplay/ThrowLoopStates.h"
#include "game/gameplay/ThrowableSpawnedMessage.h"
#include "game/gameplay/TrajectoryPreview.h"
#include "game/services/input/ActionMapScope.h"

namespace game {

class ThrowPhaseController final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(ThrowPhaseController)
  // The action map bound at start.
  static constexpr std::string_view ActionMapName = "Game";
  // Starts the log line written when a play ends (followed by whether an object is held).
  static constexpr std::string_view ThrowLoopLogText = "ThrowLoop end, holding: ";

  ThrowPhaseController();
  ~ThrowPhaseController() override;
  void Reflect(engine::Reflector& r) override;

  const InputActionSet& Actions() const noexcept { return m_actionScope.Actions(); }
  ThrowableHolder& Holder() noexcept { return m_holder; }
  bool IsPaused() const noexcept { return m_isPaused; }
  void SetIsPaused(bool paused) noexcept { m_isPaused = paused; }
  // The end state is the flow's state (it has finished the flow when it ran).
  bool IsEnded() const;
  AimState& Aim() noexcept { return *m_aimState; }
  SpawnState& Spawn() noexcept { return *m_spawnState; }
  ThrowState& Throw() noexcept { return *m_throwState; }
  GameFlow<ThrowPhaseController>* Flow() const noexcept { return m_flow.get(); }
  engine::rx::Observable<engine::rx::Unit> ThrowSignals() const { return m_throwSubject.AsObservable(); }
  TrajectoryPreview* Preview() const noexcept { return m_preview.Get(); }
  engine::Transform* LaunchPivot() const noexcept { return m_launchPivot.Get(); }

  // Starts a play from the begin state, paused; completes when the flow finishes.
  engine::Task<> BeginThrowLoopAsync();
  // Ends a play through the end state; completes when it has finished the flow.
  engine::Task<> EndThrowLoopAsync();
  void SetPaused(bool paused);

  engine::Ref<TrajectoryPreview> m_preview;
  engine::Ref<engine::Transform> m_launchPivot;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  static void OnSpawnedWhileEnded(ThrowableSpawnedMessage* message, ThrowPhaseController* self);
  static void ProvideSelf(IComponentRequest<ThrowPhaseController>* request, ThrowPhaseController* self);

  std::shared_ptr<ThrowLoopEndState> m_endState;
  std::shared_ptr<ThrowLoopBeginState> m_beginState;
  std::shared_ptr<SpawnState> m_spawnState;
  std::shared_ptr<AimState> m_aimState;
  std::shared_ptr<ThrowState> m_throwState;
  engine::rx::Subject<engine::rx::Unit> m_throwSubject;
  ActionMapScope m_actionScope;
  ThrowableHolder m_holder;
  bool m_isPaused = false;
  std::shared_ptr<GameFlow<ThrowPhaseController>> m_flow;
  std::unique_ptr<ThrowSignal> m_signal;
  MessageListener m_requestListener;
  MessageListener m_spawnedListener;
};

}  // namespace game
