#pragma once
// Shared by the screen tests: one start of the game on a data folder that outlives it (a second
// start is the next boot), with the store client, the saved data, the game's action map on a
// scripted keyboard, and a flow context over those actions. Screens run in a small flow of their
// own, followed by the main menu (which finishes the flow when it runs).

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Addressables.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "game/flow/IFlowContext.h"
#include "game/flow/RootFlow.h"
#include "game/screens/MainMenuState.h"
#include "game/services/input/ActionMapScope.h"
#include "game/services/input/InputActionNames.h"
#include "tests/game/services/save/SaveTestSupport.h"

namespace game::screentest {

// Stands in for the main menu: its run finishes the flow.
class MainMenuStandIn final : public MainMenuState {
 public:
  engine::Task<> RunAsync(engine::CancellationToken token) override {
    (void)token;
    Flow()->Finish();
    co_return;
  }
};

class TestContext final : public IFlowContext {
 public:
  const InputActionSet& GetActions() const override { return m_actions; }
  const std::optional<ActionMapScope>& ActionScope() const override { return m_scope; }
  const std::shared_ptr<FlowSharedData>& SharedData() const override { return m_shared; }
  const std::shared_ptr<ModeAPlayResult>& ModeAResult() const override { return m_modeA; }
  const std::shared_ptr<ModeBPlayResult>& ModeBResult() const override { return m_modeB; }

  void Bind() {
    m_scope.emplace(GameActionMapName);
    m_actions = m_scope->Actions();
  }

  std::shared_ptr<ModeAPlayResult> m_modeA;
  std::shared_ptr<ModeBPlayResult> m_modeB;

 private:
  InputActionSet m_actions;
  std::optional<ActionMapScope> m_scope;
  std::shared_ptr<FlowSharedData> m_shared = std::make_shared<FlowSharedData>();
};

// One start: store, saved data loaded, input bound.
class ScreenStart : public savetest::GameStart {
 public:
  explicit ScreenStart(const std::filesystem::path& dir, bool handheld = false) : GameStart(dir) {
    if (handheld) {  // the handheld flag is read when the client starts
      engine::steamworks::SteamAPI_Shutdown();
      engine::steamworks::testing::SetOnDeck(true);
      engine::steamworks::SteamAPI_Init();
    }
    const std::string json = R"({"objects": [{"id": 1, "name": "Input", "components": [
        {"type": "PlayerInput", "fields": {"m_actions": ")" +
                             std::string(GameInputAssetKey) + R"(", "m_defaultActionMap": ")" +
                             std::string(GameActionMapName) + R"("}}, {"type": "InputSystemManager"}]}]})";
    engine::SceneFile::LoadInto(*engine::SceneManager::GetActiveScene(), json, "input scene");
    context.Bind();
    EXPECT_TRUE(Load());
  }
  ~ScreenStart() {
    if (flow) flow->Dispose();
  }

  // A flow of the screen and the main menu (not running yet: broadcast to it first).
  RootFlow& Make(std::shared_ptr<RootFlowState> screen) {
    flow = RootFlow::Create(&context, {std::move(screen), std::make_shared<MainMenuStandIn>()});
    return *flow;
  }
  void Run() { run = flow->RunAsync(cancel.Token()); }
  // Instantiates a view prefab by its key and gives its T component.
  template <class T>
  T* Instantiate(const std::string& key) {
    auto handle = engine::Addressables::InstantiateAsync(key, nullptr, false);
    world.StepUntil([&] { return handle.IsDone(); }, 10);
    engine::GameObject* instance = handle.Result();
    return instance ? instance->GetComponent<T>() : nullptr;
  }
  void Press(engine::Key key) {
    engine::ScriptedInput::PressKey(key);
    world.Step(1);
    engine::ScriptedInput::ReleaseKey(key);
    world.Step(1);
  }
  // Steps until the flow's run has ended (the main menu finishes it).
  bool StepUntilDone(int frames = 600) {
    return world.StepUntil([&] { return run.IsCompleted(); }, frames);
  }
  // Steps until the flow has left the screen (index 1 or finished).
  bool StepUntilLeft(int frames = 300) {
    return world.StepUntil([&] { return flow->Index() != 0 || !flow->IsRunning(); }, frames);
  }

  engine::Keyboard& keyboard = engine::ScriptedInput::AddKeyboard();
  TestContext context;
  std::shared_ptr<RootFlow> flow;
  engine::CancellationTokenSource cancel;
  engine::Task<> run;
};

}  // namespace game::screentest
