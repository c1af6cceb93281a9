/*
 * Sets up what a throw needs before each test and gives tests short ways to drive and read it. The
 * parts are built before what refers to them, with the controller last. A test starts a play with
 * BeginAndHold, lifts the pause itself and throws with PressThrow; FlowIndex and Held then tell
 * how far the loop has got. Spawn messages and throw signals are recorded through two
 * subscriptions, which TearDown ends before the base world is taken down.
 */
#pragma once
// A gameplay world with the throw rig of the playfield: input (the game's actions on a scripted
// keyboard), a spawner, the yaw pivot with its launch pivot and hold point, the arc and its marker,
// the next-object display and the throw loop's controller.

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/Keyboard.h"
#include "engine/input/PlayerInput.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/LineRenderer.h"
#include "game/gameplay/ThrowPhaseController.h"
#include "game/gameplay/TrajectoryPreview.h"
#include "game/presentation/StageProps.h"
#include "game/services/input/InputSystemManager.h"
#include "tests/game/gameplay/GameplayWorld.h"

namespace game::testing {

class ThrowLoopWorld : public GameplayWorld {
 protected:
  void SetUp() override {
    GameplayWorld::SetUp();
    // PressThrow sends its key through this keyboard, which is there before the player input is
    // set up.
    engine::ScriptedInput::AddKeyboard();
    engine::GameObject* input = engine::GameObject::Create("Input");
    auto* player = input->AddComponent<engine::PlayerInput>();
    player->SetDefaultActionMap("Game");
    player->SetActions(engine::AssetDatabase::Load<engine::InputActionAsset>("input/GameInput"));
    input->AddComponent<InputSystemManager>();
    ground = Ground();
    spawner = MakeSpawner();
    m_spawned = MessageChannel<ThrowableSpawnedMessage>::Subscribe<ThrowLoopWorld>(
        this, [](ThrowableSpawnedMessage* m, ThrowLoopWorld* self) {
          // A message without an object adds to nextKinds alone, so the two lists can differ in
          // length and must not be paired by index.
          if (m->Object()) self->spawnedKinds.push_back(m->Object()->Kind());
          self->nextKinds.push_back(m->NextKind());
        });

    yaw = engine::GameObject::Create("Yaw Pivot")->GetTransform();
    yaw->SetPosition({0, 0.3f, 0});
    launch = engine::GameObject::Create("Launch Pivot")->GetTransform();
    launch->SetParent(yaw, false);
    hold = engine::GameObject::Create("Hold Point")->GetTransform();
    // Parented without keeping the world position, the hold point stays at local zero and so sits
    // at the yaw pivot's height of 0.3.
    hold->SetParent(launch, false);
    engine::GameObject* arc = engine::GameObject::Create("Arc");
    arc->GetTransform()->SetParent(yaw, false);
    // The arc turns with the yaw pivot at a fixed quarter turn to it. The preview takes its yaw
    // from the arc, not from the pivot.
    arc->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
    line = arc->AddComponent<engine::LineRenderer>();
    marker = engine::GameObject::Create("Marker")->GetTransform();
    // Placed far from the rig and made kinematic, so it neither falls nor gets in the way of
    // throws.
    massSource = spawner->Take(10, nullptr, {50, 50, 50}, false);
    massSource->SetKinematic(true);
    engine::GameObject* previewObject = engine::GameObject::Create("Preview");
    preview = previewObject->AddComponent<TrajectoryPreview>();
    preview->m_massSource = engine::Ref<ThrowableObject>(massSource);
    preview->m_line = engine::Ref<engine::LineRenderer>(line);
    preview->m_yawSource = engine::Ref<engine::Transform>(arc->GetTransform());
    preview->m_marker = engine::Ref<engine::Transform>(marker);
    preview->m_markerEnabled = true;

    engine::GameObject* displayObject = engine::GameObject::Create("Next Object");
    displayObject->GetTransform()->SetPosition({2, 0, 0});
    turntable = engine::GameObject::Create("Turntable")->GetTransform();
    turntable->SetParent(displayObject->GetTransform(), false);
    stand = engine::GameObject::Create("Stand")->GetTransform();
    stand->SetParent(turntable, false);
    display = displayObject->AddComponent<NextObjectDisplay>();
    display->m_turntable = engine::Ref<engine::Transform>(turntable);
    display->m_stand = engine::Ref<engine::Transform>(stand);

    engine::GameObject* controllerObject = engine::GameObject::Create("Throw");
    // Inactive while the component is added and wired, so that its start-up code runs at
    // SetActive(true) with the references already set.
    controllerObject->SetActive(false);
    controller = controllerObject->AddComponent<ThrowPhaseController>();
    controller->m_preview = engine::Ref<TrajectoryPreview>(preview);
    controller->m_launchPivot = engine::Ref<engine::Transform>(launch);
    controller->Spawn().m_holdPoint = engine::Ref<engine::Transform>(hold);
    controller->Aim().m_yawPivot = engine::Ref<engine::Transform>(yaw);
    controllerObject->SetActive(true);
    m_throws = controller->ThrowSignals().Subscribe([this](const engine::rx::Unit&) { ++throwSignals; });
    // Lets the new objects run a first frame before a test looks at them.
    m_world.Step();
  }
  void TearDown() override {
    // Both subscriptions call back into this fixture, so they end first. The throw subscription is
    // null if SetUp stopped before making it.
    m_spawned.Dispose();
    if (m_throws) m_throws->Dispose();
    GameplayWorld::TearDown();
  }

  // The tests rely on 2 for spawning, which lasts while paused, 3 for ready to throw and 4 for the
  // wait after a throw.
  int FlowIndex() const { return controller->Flow()->Index(); }
  // Null before a play, between a throw and the next spawn, and after an end. Read it again after
  // stepping, as the holder changes.
  ThrowableObject* Held() { return controller->Holder().Current.Get(); }
  // Begins a play (not awaited) and steps until an object is held.
  void BeginAndHold() {
    // The play begins paused: on return an object is held, but a throw has no effect until the
    // test calls SetPaused(false).
    controller->BeginThrowLoopAsync().Forget();
    ASSERT_TRUE(m_world.StepUntil([&] { return Held() != nullptr; }, 60));
  }
  void PressThrow() {
    // The key is down for one step and up for the next, so that each call counts as a new press.
    engine::ScriptedInput::PressKey(engine::Key::Space);
    m_world.Step();
    engine::ScriptedInput::ReleaseKey(engine::Key::Space);
    m_world.Step();  // the flow moves to the throw at the next tick
  }

  // Filled by SetUp and not deleted by the fixture. A test that destroys one of these objects must
  // set its pointer anew.
  engine::GameObject* ground = nullptr;
  ThrowableSpawner* spawner = nullptr;
  engine::Transform* yaw = nullptr;
  engine::Transform* launch = nullptr;
  engine::Transform* hold = nullptr;
  engine::Transform* marker = nullptr;
  engine::Transform* turntable = nullptr;
  engine::Transform* stand = nullptr;
  engine::LineRenderer* line = nullptr;
  ThrowableObject* massSource = nullptr;
  TrajectoryPreview* preview = nullptr;
  NextObjectDisplay* display = nullptr;
  ThrowPhaseController* controller = nullptr;
  // Kinds in the order of their messages, starting with those sent after SetUp subscribes.
  std::vector<int32_t> spawnedKinds;
  std::vector<int32_t> nextKinds;
  int throwSignals = 0;

 private:
  MessageListener m_spawned;
  engine::rx::DisposablePtr m_throws;
};

}  // namespace game::testing
