#pragma once
// The throw loop's states besides the aim (AimState.h), in flow order:
//   0 ThrowLoopEndState    resets the aim, returns the held object, hides the preview, finishes the flow
//   1 ThrowLoopBeginState  shows the preview, resets the aim, goes to the spawn state
//   2 SpawnState           asks the spawner for the next object, holds it, sends the next kind to the
//                          next-object display, waits while paused, goes to the aim state
//   3 AimState             per-frame aim and the throw button
//   4 ThrowState           throws the held object; 0.5 s later goes back to the spawn state
// The context of every state is the ThrowPhaseController. Fields are serialized scene data; the
// constructors give the defaults.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/rx/Subject.h"
#include "game/framework/ChannelRequest.h"
#include "game/framework/GameFlowState.h"
#include "game/framework/IFlowReceiver.h"
#include "game/framework/MessageSubscriberList.h"
#include "game/framework/SequenceHandle.h"
#include "game/gameplay/ThrowableSpawnRequest.h"

namespace engine {
class Reflector;
}

namespace game {

class NextObjectDisplay;  // the next kind's channel key only (the display lives above gameplay)
class ThrowableObject;
class ThrowPhaseController;
class TrajectoryPreview;

// The held object (none between a throw and the next spawn).
struct ThrowableHolder {
  engine::Ref<ThrowableObject> Current;
};

// One unit value into the controller's throw stream per throw.
class ThrowSignal {
 public:
  // A copy of a subject publishes to the same subscribers.
  explicit ThrowSignal(engine::rx::Subject<engine::rx::Unit> subject) : m_subject(std::move(subject)) {}
  void Raise() const { m_subject.OnNext(engine::rx::Unit{}); }

 private:
  engine::rx::Subject<engine::rx::Unit> m_subject;
};

// What the begin and end states reset at every play.
class IThrowLoopResettable {
 public:
  virtual ~IThrowLoopResettable() = default;
  virtual void ResetForLoop() = 0;
};

using ThrowLoopState = GameFlowState<ThrowPhaseController>;

class ThrowLoopEndState final : public ThrowLoopState {
 public:
  void Setup(TrajectoryPreview* preview, std::vector<IThrowLoopResettable*> resettables);
  engine::Task<> RunAsync(engine::CancellationToken token) override;

  engine::Ref<TrajectoryPreview> m_preview;
  std::vector<IThrowLoopResettable*> m_resettables;
};

class ThrowLoopBeginState final : public ThrowLoopState {
 public:
  void Setup(TrajectoryPreview* preview, std::vector<IThrowLoopResettable*> resettables);
  engine::Task<> RunAsync(engine::CancellationToken token) override;

  engine::Ref<TrajectoryPreview> m_preview;
  std::vector<IThrowLoopResettable*> m_resettables;
};

class SpawnState final : public ThrowLoopState {
 public:
  using NextKindRequest = ChannelRequest<SpawnState, NextObjectDisplay, int32_t>;

  SpawnState();
  void Reflect(engine::Reflector& r);
  engine::Task<> RunAsync(engine::CancellationToken token) override;

  // The kind the next spawn asks for (-1: any).
  int32_t NextKind() const noexcept { return m_nextKindRequest.Value(); }

  ThrowableSpawnRequest m_spawnRequest;
  NextKindRequest m_nextKindRequest{-1};
  engine::Ref<engine::Transform> m_holdPoint;

 private:
  static bool WaitForUnpause(SpawnState* self);
};

class ThrowState final : public ThrowLoopState, public IFlowReceiver<ThrowSignal> {
 public:
  void Reflect(engine::Reflector& r);
  void OnInitialize() override;
  void Receive(ThrowSignal* signal) override { m_signal = signal; }
  engine::Task<> RunAsync(engine::CancellationToken token) override;

  float m_force = 2.5f;
  float m_afterThrowDelay = 0.5f;
  SequenceHandle m_sequence;
  engine::Ref<TrajectoryPreview> m_preview;
  engine::Ref<engine::Transform> m_launchPivot;
  ThrowSignal* m_signal = nullptr;

 private:
  static void AfterThrow(ThrowState* self);
};

}  // namespace game
