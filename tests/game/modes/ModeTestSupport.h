#pragma once
// What the play-mode tests share: a flow context with both boards over the shipped tuning assets,
// a HUD that records what it is handed, a cue sink that records plays and decides whether a
// secondary cue plays and when it ends, and the loaded master data and saved data.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/testing/TestWorld.h"
#include "game/flow/IFlowContext.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/modes/PlayCues.h"
#include "game/services/save/SaveManager.h"
#include "game/ui/SessionHud.h"

namespace game::testing {

class TestContext final : public IFlowContext {
 public:
  TestContext()
      : m_modeA(std::make_shared<ModeAPlayResult>(engine::AssetDatabase::Acquire<GameParameters>("gameplay/ModeAParameters"))),
        m_modeB(std::make_shared<ModeBPlayResult>(
            engine::AssetDatabase::Acquire<GameParameterAsset>("gameplay/ModeBParameters"))) {}
  const InputActionSet& GetActions() const override { return m_actions; }
  const std::optional<ActionMapScope>& ActionScope() const override { return m_scope; }
  const std::shared_ptr<FlowSharedData>& SharedData() const override { return m_shared; }
  const std::shared_ptr<ModeAPlayResult>& ModeAResult() const override { return m_modeA; }
  const std::shared_ptr<ModeBPlayResult>& ModeBResult() const override { return m_modeB; }

 private:
  InputActionSet m_actions;
  std::optional<ActionMapScope> m_scope;
  std::shared_ptr<FlowSharedData> m_shared = std::make_shared<FlowSharedData>();
  std::shared_ptr<ModeAPlayResult> m_modeA;
  std::shared_ptr<ModeBPlayResult> m_modeB;
};

// A session HUD without parts that records its inputs.
class RecordingHud final : public SessionHud {
 public:
  void SetValue(const HudCommand& v) override { commands.push_back(v); }
  void SetValue(const HudNumberValue& v) override { numbers.push_back(v.Value); }
  void SetValue(const HudChainResetValue& v) override { scores.push_back(v.Value); }
  void SetValue(const LineupPulseValue& v) override { pulses.push_back(v.Position); }
  void SetValue(const LineupFlyValue& v) override { flies.push_back(v.Position); }
  void SetValue(const LineupRefreshValue&) override { ++refreshes; }
  void SetValue(const TopKindNotice& v) override { notices.push_back(v.ObjectIndex); }
  engine::Task<> PlayAsync(bool open, engine::CancellationToken) override {
    (open ? opens : closes) += 1;
    co_return;
  }
  std::vector<HudCommand> commands;
  std::vector<int> numbers, scores, pulses, flies, notices;
  int refreshes = 0, opens = 0, closes = 0;

 protected:
  void Start() override {}
  void OnDestroy() override {}
};

// Records the cues; secondary cues play (slot 0..) unless secondaryPlays is false; EndSecondary
// runs the end callbacks registered so far.
class CueLog final : public IPlayCueSink {
 public:
  CueLog() { PlayCues::SetSink(this); }
  ~CueLog() override { PlayCues::SetSink(nullptr); }
  int Play(std::string_view cue) override {
    plays.emplace_back(cue);
    return 0;
  }
  int PlaySecondary(std::string_view cue) override {
    secondary.emplace_back(cue);
    return secondaryPlays ? static_cast<int>(secondary.size()) : -1;
  }
  bool OnSecondaryEnd(int slot, std::function<void()> callback) override {
    if (slot < 0) return false;
    ends.push_back(std::move(callback));
    return true;
  }
  void PlayBgm(std::string_view cue) override { bgm.emplace_back(cue); }
  void EndSecondary() {
    auto pending = std::move(ends);
    ends.clear();
    for (auto& end : pending) end();
  }
  int Count(std::string_view cue) const {
    int n = 0;
    for (const auto& p : plays) n += p == cue ? 1 : 0;
    return n;
  }
  // The secondary cues whose names start with prefix.
  int CountSecondary(std::string_view prefix) const {
    int n = 0;
    for (const auto& p : secondary) n += p.starts_with(prefix) ? 1 : 0;
    return n;
  }
  std::vector<std::string> plays, secondary, bgm;
  std::vector<std::function<void()>> ends;
  bool secondaryPlays = true;
};

class ModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Random::InitState(3);
    MasterDataStore::Instance().LoadSync(MasterDataKeys::AssetKey);
    engine::Task<> load = SaveManager::Instance().LoadAsync({});
    ASSERT_TRUE(world.StepUntil([&] { return load.IsCompleted(); }, 60));
    load.GetResult();
  }
  // The object row of the lineup's kind.
  static const ObjectMaster& LineupObject(int kind) {
    return *MasterDataStore::ObjectTable().Rows()[static_cast<size_t>(SaveManager::Instance().GetLineupEntry(kind))];
  }

  explicit ModeTest(float frameDelta = 1.0f / 60.0f) : world(frameDelta) {}
  engine::testing::TestWorld world;
  std::unique_ptr<TestContext> context = std::make_unique<TestContext>();
  CueLog cues;
};

}  // namespace game::testing
