// The result sequence's shipped views in a real window: the result banner, the time-up banner, the
// ranking result window with two improved ranks, the continue menu and mode A's board on its first
// page (the play's result over seeded rows). Each picture is written to the build tree's
// screenshots/ folder and checked for the text of its labels.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Window.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/ModeAPlayResult.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/ObjectAssetCache.h"
#include "game/modes/RankingCategoryResult.h"
#include "game/ui/AnimatedPanels.h"
#include "game/ui/MenuPages.h"
#include "game/ui/PlatformTextTables.h"
#include "game/ui/RankingWindows.h"
#include "game/ui/ScreenViewExtensions.h"
#include "tests/engine/render/GlTestWindow.h"
#include "tests/game/modes/FakeRanking.h"
#include "tests/game/ui/DataViewFixtures.h"

namespace game {
namespace {

using namespace engine;

// Light pixels (text on the dark panels) inside a part's rectangle.
int BrightIn(const Texture2D& picture, Component* part) {
  // Corner 0 and corner 1 bound the rectangle in y, corner 0 and corner 2 in x. They are used
  // directly as pixel positions, so the picture must have the size of the screen.
  const auto corners = static_cast<ui::RectTransform*>(part->GetTransform())->GetWorldCorners();
  int bright = 0;
  for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[1].y); ++y) {
    for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); ++x) {
      const Color32 p = picture.GetPixel(x, y);
      // Weighted brightness with weights that add up to 1: white gives 255 and counts, a middle
      // grey of 128 does not.
      if (0.3f * p.r + 0.59f * p.g + 0.11f * p.b > 150.0f) ++bright;
    }
  }
  return bright;
}

// The shown text component with exactly this text, or null.
ui::Text* FindText(GameObject* root, const std::string& wanted) {
  for (ui::Text* text : root->GetComponentsInChildren<ui::Text>()) {
    if (text->GetText() == wanted) return text;
  }
  return nullptr;
}

TEST(ResultViewsDisplayTest, TheResultSequencesViewsShowTheirTexts) {
  // Opened before anything else, because the views are drawn with its renderer and the pictures
  // are read back from it.
  GlTestWindow gl;
  ASSERT_TRUE(gl.IsOpen()) << gl.Error();
  GlRenderBackend* renderer = gl.Renderer();
  {
    // Lives in an inner scope, so the world and the objects in it are gone before the window
    // closes.
    engine::testing::TestWorld world;
    // A fatal assertion inside the helper would only leave the helper; the macro stops this test
    // as well.
    ASSERT_NO_FATAL_FAILURE(testing::LoadShippedObjects(world));
    // The ranking board takes its rows from this pool, so the host, its two parents and the row
    // prefab are set up here by hand before that view is shown.
    GameObject* host = GameObject::Create("pool host");
    auto* pool = host->AddComponent<RankingRowPoolHost>();
    pool->SetParents(GameObject::Create("idle")->GetTransform(), GameObject::Create("hidden")->GetTransform());
    pool->Pool().m_prefab = AssetDatabase::Acquire<GameObject>("prefabs/ui/RankingRow");

    GameObject* canvasObject = GameObject::CreateWithTransform("canvas", new ui::RectTransform());
    canvasObject->AddComponent<ui::Canvas>();
    auto* scaler = canvasObject->AddComponent<ui::CanvasScaler>();
    // Layouts are scaled from 1280 by 720 to the real window, so the part rectangles follow the
    // window's size.
    scaler->SetUiScaleMode(ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1280, 720});
    world.Step(25);  // the row pool's preload

    // Opens a view, shoots it, checks that each wanted text is shown and drawn, releases it.
    const auto show = [&]<class TView>(const std::string& key, const char* file, std::vector<std::string> wanted, auto&& fill) {
      // Names the picture in each failure message. A fatal assertion leaves only this lambda, so
      // the views after it are still shown.
      SCOPED_TRACE(file);
      Task<LoadedView<TView>> load = ScreenViewExtensions::LoadViewAsync<TView>(key, canvasObject->GetTransform(), {});
      ASSERT_TRUE(world.StepUntil([&] { return load.IsCompleted(); }, 60));
      const LoadedView<TView> view = load.GetResult();
      ASSERT_NE(view.View.Get(), nullptr);
      // The data goes in before the opening animation starts, so the view never opens with empty
      // labels.
      fill(*view.View.Get());
      Task<> open = view.View->PlayAsync(true, {});
      ASSERT_TRUE(world.StepUntil([&] { return open.IsCompleted(); }, 120));
      // Half a second more at 60 frames a second, so that the picture shows the view at rest.
      world.Step(30);
      Ref<Texture2D> picture = MakeObject<Texture2D>(Screen::Width(), Screen::Height());
      ASSERT_TRUE(renderer->ReadPixels(*picture));
      // Does nothing if the folder is already there, so each view can call it.
      std::filesystem::create_directories(TM_SCREENSHOT_DIR);
      picture->WritePNG(std::filesystem::path(TM_SCREENSHOT_DIR) / file);
      for (const std::string& text : wanted) {
        // Two separate checks: the label must exist with exactly this text, and its rectangle must
        // hold more than 40 light pixels. The first alone would pass for a label that is present
        // but not drawn.
        ui::Text* part = FindText(view.View->GetGameObject(), text);
        ASSERT_NE(part, nullptr) << "'" << text << "' is shown";
        EXPECT_GT(BrightIn(*picture, part), 40) << "'" << text << "' is drawn";
      }
      // Taken off the canvas before the next view is loaded, so that each picture holds a single
      // view.
      view.ReleaseView();
      world.Step(2);
    };
    const auto nothing = [](auto&) {};

    // The view type appears only inside the lambda's body and cannot be deduced from the
    // arguments, so it is given explicitly through the call operator.
    show.template operator()<AnimatedPanel>(PlatformTextTables::Session().SessionPanelViewKey, "result-view.png", {"Finish!"}, nothing);
    show.template operator()<ModeBAnimatedPanel>(PlatformTextTables::ModeB().AltResultViewKey, "time-up-view.png", {"Time's up!"}, nothing);
    show.template operator()<MenuPageB>(PlatformTextTables::Session().ResultViewKey, "ranking-result.png",
                                        {"New personal best!", "All-time board: rank 3", "Season board 2: rank 12", "OK"},
                                        [](MenuPageB& page) {
      // Category 2 did not improve, and its rank 8 is not among the expected texts. Category 1 is
      // the all-time board and category 3 the second season board, hence the ranks 3 and 12.
      page.SetValue(RankingResultRecords({{1, true, 3}, {2, false, 8}, {3, true, 12}}));
    });
    show.template operator()<ContinueMenuPanel>(PlatformTextTables::ModeA().ModeAContinueViewKey, "continue-menu.png",
                                                {"What next?", "Play again", "Leave"}, nothing);

    testing::FakeRanking ranking;
    auto board = std::make_shared<ModeAPlayResult>(MakeObject<GameParameters>());
    std::vector<RankingEntry> rows;
    // The scores run from 8300 down to 3400 in steps of 700. None equals 4321, so that label can
    // only come from the play's own result.
    for (int i = 1; i <= 8; ++i) rows.emplace_back("Player " + std::to_string(i), i, 9000 - 700 * i, i - 1);
    // Seeded at index 0 for the same play result that the panel's value is built from below, so
    // the page finds these rows in the cache.
    ranking.TopEntriesCaches().GetOrCreate(*board).Set(0, RankingEntriesResult::Success(rows));
    show.template operator()<RankingBoardPanel>(PlatformTextTables::ModeA().ModeARankingBoardViewKey, "mode-board.png",
                                                {"4321", "Player 1", "<", ">", "Continue"}, [&](RankingBoardPanel& panel) {
                                                  panel.SetValue(RankingEntryView::FromRecordWithScore(*board, ranking, 0, 4321));
                                                });
  }
}

}  // namespace
}  // namespace game
