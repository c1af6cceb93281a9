#pragma once
// A headless world for the states of a mode's result sequence: the game's action map on a scripted
// keyboard, a flow context of its own with both play results, the view anchor, a fade panel that
// records its fades (each takes a few frames), the cues heard, and a flow run over given states.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/SceneFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/task/Waits.h"
#include "engine/testing/TestWorld.h"
#include "game/flow/IFlowContext.h"
#include "game/flow/RootFlow.h"
#include "game/gameplay/GameParameterAsset.h"
#include "game/audio/SoundApi.h"
#include "game/presentation/SceneProviderA.h"
#include "game/modes/ModeTargets.h"
#include "game/services/input/ActionMapScope.h"
#include "game/services/input/InputActionNames.h"
#include "game/services/save/SaveManager.h"
#include "game/ui/ITweenPanel.h"

namespace game::testing {

class ModeContext final : public IFlowContext {
 public:
  explicit ModeContext(const InputActionSet& actions) : m_actions(actions) {}
  const InputActionSet& GetActions() const override { return m_actions; }
  const std::optional<ActionMapScope>& ActionScope() const override { return m_scope; }
  const std::shared_ptr<FlowSharedData>& SharedData() const override { return m_shared; }
  const std::shared_ptr<ModeAPlayResult>& ModeAResult() const override { return m_modeA; }
  const std::shared_ptr<ModeBPlayResult>& ModeBResult() const override { return m_modeB; }

 private:
  InputActionSet m_actions;
  std::optional<ActionMapScope> m_scope;
  std::shared_ptr<FlowSharedData> m_shared = std::make_shared<FlowSharedData>();
  std::shared_ptr<ModeAPlayResult> m_modeA = std::make_shared<ModeAPlayResult>(engine::MakeObject<GameParameters>());
  std::shared_ptr<ModeBPlayResult> m_modeB = std::make_shared<ModeBPlayResult>(engine::MakeObject<GameParameterAsset>());
};

// Records "cover:<mode>" and "uncover:<mode>" when a fade starts; each fade takes FadeFrames frames.
class RecordingPanel final : public ITweenPanel {
 public:
  static constexpr int FadeFrames = 6;
  void ShowImmediate() override { log.push_back("cover now"); }
  void HideImmediate() override { log.push_back("uncover now"); }
  void SetColor(const engine::Color&) override {}
  engine::Task<> ShowAsync(int mode) override {
    log.push_back("cover:" + std::to_string(mode));
    covered = true;
    co_await engine::DelayFrame(FadeFrames);
  }
  engine::Task<> HideAsync(int mode) override {
    log.push_back("uncover:" + std::to_string(mode));
    covered = false;
    co_await engine::DelayFrame(FadeFrames);
  }
  std::vector<std::string> log;
  bool covered = false;
};

class ModeFlowWorld : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
  engine::Keyboard& keyboard = engine::ScriptedInput::AddKeyboard();
  ActionMapScope scope;
  std::unique_ptr<ModeContext> context;
  SceneProviderA* anchor = nullptr;
  RecordingPanel panel;
  std::vector<std::string> cues;
  std::shared_ptr<RootFlow> flow;
  std::optional<engine::Task<>> run;
  engine::CancellationTokenSource cancel;

  void SetUp() override {
    const std::string json = R"({"objects": [{"id": 1, "name": "Input", "components": [
        {"type": "PlayerInput", "fields": {"m_actions": ")" +
                             std::string(GameInputAssetKey) + R"(", "m_defaultActionMap": ")" +
                             std::string(GameActionMapName) + R"("}}, {"type": "InputSystemManager"}]}]})";
    engine::SceneFile::LoadInto(*engine::SceneManager::GetActiveScene(), json, "input scene");
    scope = ActionMapScope(GameActionMapName);
    context = std::make_unique<ModeContext>(scope.Actions());
    anchor = engine::GameObject::Create("ViewAnchor")->AddComponent<SceneProviderA>();
    SoundApi::SetPlayObserver([this](std::string_view cue) { cues.emplace_back(cue); });
    engine::Task<> load = SaveManager::Instance().LoadAsync({});
    ASSERT_TRUE(world.StepUntil([&] { return load.IsCompleted(); }, 60));
    load.GetResult();
  }
  void TearDown() override {
    SoundApi::SetPlayObserver(nullptr);
    if (flow) flow->Dispose();
  }

  // A flow over the states, given the anchor, the fade panel and what `hand` broadcasts, run from state 0.
  void RunFlow(std::vector<RootFlow::StatePtr> states, const std::function<void(RootFlow&)>& hand = {}) {
    flow = RootFlow::Create(context.get(), std::move(states));
    flow->Broadcast<SceneProviderA>(anchor);
    flow->Broadcast<ITweenPanel>(&panel);
    if (hand) hand(*flow);
    run.emplace(flow->RunAsync(cancel.Token()));
  }
  // One frame with the key down, then one with it up.
  void Tap(engine::Key key) {
    engine::ScriptedInput::PressKey(key);
    world.Step(1);
    engine::ScriptedInput::ReleaseKey(key);
    world.Step(1);
  }
  int Count(const std::string& cue) const { return static_cast<int>(std::count(cues.begin(), cues.end(), cue)); }
};

// A state that records each run, then finishes its flow (the end of the test's flow).
template <class TBase = RootFlowState>
class EndState final : public TBase {
 public:
  engine::Task<> RunAsync(engine::CancellationToken) override {
    ++runs;
    this->Flow()->Finish();
    co_return;
  }
  int runs = 0;
};

}  // namespace game::testing
