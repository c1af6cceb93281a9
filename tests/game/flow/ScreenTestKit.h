#pragma once
// A small world for screen states: the game's action map on a scripted keyboard, a flow context over
// it, the achievement manager, every cue asked of the sound facade, and states that stand in for a
// flow's other screens (each counts its runs and waits while its flow runs).

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/testing/TestWorld.h"
#include "game/audio/SoundApi.h"
#include "game/flow/IFlowContext.h"
#include "game/flow/RootFlow.h"
#include "game/services/input/ActionMapScope.h"
#include "game/services/input/InputActionNames.h"
#include "game/services/save/SaveManager.h"

namespace game::testing {

class ScreenContext final : public IFlowContext {
 public:
  explicit ScreenContext(const InputActionSet& actions) : m_actions(actions) {}
  const InputActionSet& GetActions() const override { return m_actions; }
  const std::optional<ActionMapScope>& ActionScope() const override { return m_scope; }
  const std::shared_ptr<FlowSharedData>& SharedData() const override { return m_shared; }
  const std::shared_ptr<ModeAPlayResult>& ModeAResult() const override { return m_modeA; }
  const std::shared_ptr<ModeBPlayResult>& ModeBResult() const override { return m_modeB; }
  std::shared_ptr<ModeAPlayResult> m_modeA = std::make_shared<ModeAPlayResult>(nullptr);
  std::shared_ptr<ModeBPlayResult> m_modeB = std::make_shared<ModeBPlayResult>(nullptr);

 private:
  InputActionSet m_actions;
  std::optional<ActionMapScope> m_scope;
  std::shared_ptr<FlowSharedData> m_shared = std::make_shared<FlowSharedData>();
};

// A stand-in screen: counts its runs and holds until its flow changes state.
template <int N>
class StubScreen final : public RootFlowState {
 public:
  engine::Task<> RunAsync(engine::CancellationToken token) override {
    ++Runs;
    co_await Flow()->WaitWhileRunningAsync(token);
  }
  int Runs = 0;
};

class ScreenWorld : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
  engine::Keyboard& keyboard = engine::ScriptedInput::AddKeyboard();
  ActionMapScope scope;
  std::unique_ptr<ScreenContext> context;
  std::vector<std::string> cues;

  void SetUp() override {
    const std::string json = R"({"objects": [{"id": 1, "name": "Input", "components": [
        {"type": "PlayerInput", "fields": {"m_actions": ")" +
                             std::string(GameInputAssetKey) + R"(", "m_defaultActionMap": ")" +
                             std::string(GameActionMapName) + R"("}}, {"type": "InputSystemManager"}]},
        {"id": 2, "name": "Achievements", "components": [{"type": "AchievementManager"}]}]})";
    engine::SceneFile::LoadInto(*engine::SceneManager::GetActiveScene(), json, "screen scene");
    scope = ActionMapScope(GameActionMapName);
    context = std::make_unique<ScreenContext>(scope.Actions());
    SoundApi::SetPlayObserver([this](std::string_view cue) { cues.emplace_back(cue); });
    engine::Task<> load = SaveManager::Instance().LoadAsync({});
    ASSERT_TRUE(world.StepUntil([&] { return load.IsCompleted(); }, 60));
    load.GetResult();
  }

  // Presses and releases a key over two frames.
  void Tap(engine::Key key) {
    engine::ScriptedInput::PressKey(key);
    world.Step(1);
    engine::ScriptedInput::ReleaseKey(key);
    world.Step(1);
  }
  // The cues since the last call.
  std::vector<std::string> TakeCues() { return std::exchange(cues, {}); }
};

}  // namespace game::testing
