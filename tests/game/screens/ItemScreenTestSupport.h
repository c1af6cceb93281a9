#pragma once
// Shared by the item screens' tests: the extras menu on its shipped view, followed by the main menu
// and one item screen (the flow's third state), with the master data and the objects' assets
// loaded and every played cue recorded. The flow is built, not run.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/audio/SoundApi.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/ObjectAssetCache.h"
#include "game/screens/FrontEndScreens.h"
#include "game/ui/PlatformTextTables.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/game/ui/DataViewFixtures.h"

namespace game::screentest {

class NullResultSink final : public IFrontEndResultSink {
 public:
  void SetResult(int32_t) override {}
};

template <class TScreen>
class ItemScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    start = std::make_unique<ScreenStart>(dir.Path());
    ASSERT_NO_FATAL_FAILURE(testing::LoadShippedObjects(start->world));
    extras.Panel = engine::Ref<MenuPanel>(start->Instantiate<MenuPanel>(PlatformTextTables::FrontEnd().ExtrasMenuViewKey));
    ASSERT_TRUE(extras.Panel);
    SoundApi::SetPlayObserver([this](std::string_view cue) { cues.emplace_back(cue); });
    screen = std::make_shared<TScreen>();
    start->flow = RootFlow::Create(&start->context, {std::make_shared<ExtrasMenuState>(), std::make_shared<MenuStandIn>(), screen});
    start->flow->Broadcast<ExtrasMenuView>(&extras);
    start->flow->Broadcast<IFrontEndResultSink>(&sink);
  }
  void TearDown() override { SoundApi::SetPlayObserver(nullptr); }

  int Count(std::string_view cue) const { return static_cast<int>(std::count(cues.begin(), cues.end(), std::string(cue))); }

  savetest::TempDir dir;
  std::unique_ptr<ScreenStart> start;
  ExtrasMenuView extras;
  NullResultSink sink;
  std::shared_ptr<TScreen> screen;
  std::vector<std::string> cues;
};

}  // namespace game::screentest
