#pragma once
// Shared by the screen tests: one start of the game on a data folder that outlives it (a second
// start is the next boot), with the store client, the saved data, the game's action map on a
// scripted keyboard, and a flow context over those actions. Screens run in a small flow of their
// own, followed by the main menu (which finishes the flow when it runs).

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Addressables.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "game/audio/SoundApi.h"
#include "game/flow/IFlowContext.h"
#include "game/flow/RootFlow.h"
#include "game/screens/MainMenuState.h"
#include "game/services/input/ActionMapScope.h"
#include "game/services/input/InputActionNames.h"
#include "game/services/ranking/IRankingCacheView.h"
#include "game/services/ranking/IRankingManager.h"
#include "tests/game/services/save/SaveTestSupport.h"

namespace game::screentest {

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

// Answers each leaderboard call with the next scripted status (success when none is left) and logs
// the calls as "<board> own", "<board> top", "<board> local".
class FakeRankings final : public IRankingManager, public IRankingCacheView {
 public:
  RankingEntry GetLocalBestEntry(const IRankingBoard& board) override {
    calls.push_back(Name(board) + " local");
    return {};
  }
  RankingEntriesResult GetLocalTopEntries(const IRankingBoard&) override { return RankingEntriesResult::Success({}); }
  bool TryAddLocalScore(const IRankingBoard&, int32_t, int32_t) override { return true; }
  engine::Task<RankingEntriesResult> FetchOwnEntriesAsync(const IRankingBoard& board, engine::CancellationToken) override {
    calls.push_back(Name(board) + " own");
    co_return RankingEntriesResult(Next(), {});
  }
  engine::Task<RankingBoardResult> FetchTopEntriesAsync(const IRankingBoard& board, engine::CancellationToken) override {
    calls.push_back(Name(board) + " top");
    co_return RankingBoardResult(Next(), {});
  }
  engine::Task<RankingStatus> UploadScoreAsync(const IRankingBoard&, int32_t, std::vector<int32_t>, std::vector<RankingEntry>,
                                               engine::CancellationToken) override {
    co_return RankingStatus::None;
  }
  std::string GetPlayerName() const override { return "Player"; }
  RankingCacheSet<RankingEntryResult>& OwnEntryCaches() override { return own; }
  RankingCacheSet<RankingEntriesResult>& TopEntriesCaches() override { return top; }
  bool HasNoFailedCategory(const IRankingBoard& board) override { return Name(board) == "A" ? readyA : readyB; }

  RankingStatus Next() {
    if (script.empty()) return RankingStatus::Success;
    const RankingStatus s = script.front();
    script.erase(script.begin());
    return s;
  }
  std::string Name(const IRankingBoard& board) const { return &board == boardA ? "A" : "B"; }

  const IRankingBoard* boardA = nullptr;
  std::vector<RankingStatus> script;
  std::vector<std::string> calls;
  bool readyA = true, readyB = true;
  RankingCacheSet<RankingEntryResult> own;
  RankingCacheSet<RankingEntriesResult> top;
};

// Stands in for the main menu: it finishes the flow when it runs.
class MenuStandIn final : public MainMenuState {
 public:
  engine::Task<> RunAsync(engine::CancellationToken token) override {
    (void)token;
    Flow()->Finish();
    co_return;
  }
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
    flow = RootFlow::Create(&context, {std::move(screen), std::make_shared<MenuStandIn>()});
    return *flow;
  }
  void Run() { run = flow->RunAsync(cancel.Token()); }
  // Writes a content file (path under content, e.g. "prefabs/ui/Loading.json") into a content root
  // searched before the game's own.
  void WriteContent(const std::string& path, const std::string& text) {
    const std::filesystem::path root = engine::Paths::DataDir() / "testcontent";
    std::vector<std::filesystem::path> roots = engine::AssetDatabase::ContentRoots();
    if (roots.empty() || roots.front() != root) {
      roots.insert(roots.begin(), root);
      engine::AssetDatabase::SetContentRoots(roots);
    }
    std::filesystem::create_directories((root / path).parent_path());
    std::ofstream(root / path) << text;
  }
  // Observes every cue asked of the sound facade (for this start only).
  void SoundObserver(std::function<void(std::string_view)> observer) { SoundApi::SetPlayObserver(std::move(observer)); }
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
