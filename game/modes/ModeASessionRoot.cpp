/*
 * Plays one round of mode A. It acquires the throw loop, has the spawner rebuilt and acquires the
 * toggleable object, then lets the player throw until the end-zone message or cancellation. Both
 * endings pause and end the loop, and the flow is restarted in every case handled here.
 */
#include "game/modes/ModeASessionRoot.h"

#include "engine/core/Exceptions.h"
#include "engine/task/Waits.h"
#include "game/framework/MessageChannel.h"
#include "game/framework/SceneComponentRequest.h"
#include "game/gameplay/GameplaySignals.h"
#include "game/gameplay/StageEventMessage.h"
#include "game/gameplay/ThrowPhaseController.h"
#include "game/gameplay/ThrowableSpawner.h"
#include "game/gameplay/ZoneMessages.h"
#include "game/presentation/StageZones.h"

namespace game {

engine::Task<> ModeASessionRoot::RunAsync(engine::CancellationToken token) {
  // The application's exit (the token) ends the play like its end zone; cancellation is no error.
  bool exiting = false;
  ComponentLease<ThrowPhaseController> loopLease;
  ComponentLease<ToggleableSceneObject> toggleLease;
  try {
    loopLease = co_await SceneComponentRequest<ThrowPhaseController>::AcquireAsync(token);
    MessageChannel<SpawnerRebuildMessage>::PublishSignal();
    // Throwing must not begin while the spawner is still building.
    co_await engine::WaitUntil([] { return !ThrowableSpawner::IsBuilding(); }, engine::PlayerLoopTiming::Update, token);
    toggleLease = co_await SceneComponentRequest<ToggleableSceneObject>::AcquireAsync(token);
  } catch (const engine::OperationCanceledException&) {
    exiting = true;
  }
  // Declared after the leases, so it runs before they are destroyed on any exit, and releases them
  // in the reverse of the order they were acquired.
  struct Release {
    ComponentLease<ThrowPhaseController>& loop;
    ComponentLease<ToggleableSceneObject>& toggle;
    ~Release() {
      toggle.Dispose();
      loop.Dispose();
    }
  } release{loopLease, toggleLease};
  // An exit during set-up leaves this null, which skips the play and goes straight to the restart.
  engine::Ref<ThrowPhaseController> loop = exiting ? engine::Ref<ThrowPhaseController>() : loopLease.Value();
  if (loop) {
    bool ended = false;
    MessageListener endListener = MessageChannel<PlayEndZoneMessage>::Subscribe<bool>(
        &ended, [](PlayEndZoneMessage*, bool* flag) { *flag = true; });
    loop->BeginThrowLoopAsync().Forget();
    StageEventMessage::Instance().SetValue(4);
    MessageChannel<PlayfieldResetMessage>::PublishSignal();
    loop->SetPaused(false);
    try {
      co_await engine::WaitUntil([&ended] { return ended; }, engine::PlayerLoopTiming::Update, token);
    } catch (const engine::OperationCanceledException&) {
    }
    endListener.Dispose();
    // Tested again because the component may have been destroyed during the wait.
    if (loop) {
      loop->SetPaused(true);
      co_await loop->EndThrowLoopAsync();
    }
  }
  Flow()->Restart();
}

}  // namespace game
