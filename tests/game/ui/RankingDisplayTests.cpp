// The shipped front-end views in a real window. The ranking window, filled from the store stand-in's seeded
// boards through the ranking manager: rows with names and icons, the player's row highlighted, a
// markup name shown as written; the main menu's picture and the splash's logo. The pictures are written to the build tree's screenshots/ folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/app/Window.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/steamworks/StoreTestApi.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/ObjectAssetCache.h"
#include "game/services/ranking/RankingManager.h"
#include "game/services/ranking/SteamLocalRanking.h"
#include "game/services/ranking/SteamRankingService.h"
#include "game/services/save/SaveManager.h"
#include "game/services/steam/SteamClientHost.h"
#include "game/ui/ContentViews.h"
#include "game/ui/PlatformTextTables.h"
#include "game/ui/RankingWindows.h"
#include "game/ui/ScreenViewExtensions.h"
#include "tests/engine/render/GlTestWindow.h"
#include "tests/game/ui/DataViewFixtures.h"

namespace game {
namespace {

using namespace engine;

// Gives the manager and the views the board name they ask for. The name is held by value, so the
// string passed in need not outlive the constructor.
class Board final : public IRankingBoard {
 public:
  explicit Board(std::string name) : m_name(std::move(name)) {}
  std::string BoardName() const override { return m_name; }

 private:
  std::string m_name;
};

// Pixels inside a row's part (a text or image) that are bright (text) or coloured like the highlight.
struct Counts {
  // The two counts never take the same pixel: bright needs blue above 200, highlight needs blue
  // below 120. (230, 230, 230) counts as bright, (255, 220, 80) as highlight, and a dark or
  // mid-grey pixel as neither.
  int bright = 0, highlight = 0;
};
// Scans the part's rectangle from corner 0 (bottom left) up to corner 1 (top left) and across to
// corner 2 (top right), leaving out the far edges. World corners are used directly as pixel
// coordinates, so the picture must have the size of the screen the canvas was laid out for. The
// cast is unchecked: the part must sit on a RectTransform.
Counts CountIn(const Texture2D& picture, Component* part) {
  const auto corners = static_cast<ui::RectTransform*>(part->GetTransform())->GetWorldCorners();
  Counts c;
  for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[1].y); ++y) {
    for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); ++x) {
      const Color32 p = picture.GetPixel(x, y);
      if (p.r > 200 && p.g > 200 && p.b > 200) ++c.bright;
      if (p.r > 200 && p.g > 170 && p.b < 120) ++c.highlight;
    }
  }
  return c;
}

TEST(RankingDisplayTest, TheRankingWindowShowsTheSeededBoards) {
  GlTestWindow gl;
  ASSERT_TRUE(gl.IsOpen()) << gl.Error();
  GlRenderBackend* renderer = gl.Renderer();
  {
    // The inner block ends the world and its objects before the window and its renderer are
    // destroyed.
    engine::testing::TestWorld world;
    // The player is third on the seeded all-time board.
    steamworks::testing::SetUser(76561198000000004ull, "王小明");
    ASSERT_TRUE(SteamClientHost::Initialized());
    // A fatal failure inside the helper returns from the helper alone; the wrapper makes it end
    // the test as well.
    ASSERT_NO_FATAL_FAILURE(testing::LoadShippedObjects(world));

    GameObject* host = GameObject::Create("pool host");
    auto* pool = host->AddComponent<RankingRowPoolHost>();
    pool->SetParents(GameObject::Create("idle")->GetTransform(), GameObject::Create("hidden")->GetTransform());
    // The pool fills itself while frames pass, so the parents and the prefab are set before the
    // first step.
    pool->Pool().m_prefab = AssetDatabase::Acquire<GameObject>("prefabs/ui/RankingRow");

    auto boardA = std::make_shared<Board>("");
    auto boardB = std::make_shared<Board>("_TimeAttack");
    // The manager owns both services from here on. The boards are shared, because the test goes on
    // passing them by reference to fetches and views.
    RankingManager manager(std::make_unique<SteamLocalRanking>(10), std::make_unique<SteamRankingService>(), {boardA, boardB});
    Task<bool> init = manager.InitializeAsync({});
    // The task moves forward as the world steps. The limit turns a start that hangs into a failed
    // assertion.
    ASSERT_TRUE(world.StepUntil([&] { return init.IsCompleted(); }, 600));
    ASSERT_TRUE(init.GetResult());
    for (auto* board : {boardA.get(), boardB.get()}) {
      // The records built further down read what these fetches leave in the manager and wait for
      // nothing, so both boards are fetched to the end first.
      Task<RankingBoardResult> top = manager.FetchTopEntriesAsync(*board, {});
      ASSERT_TRUE(world.StepUntil([&] { return top.IsCompleted(); }, 600));
      EXPECT_EQ(top.GetResult().Status(), RankingStatus::Success);
      Task<RankingEntriesResult> own = manager.FetchOwnEntriesAsync(*board, {});
      ASSERT_TRUE(world.StepUntil([&] { return own.IsCompleted(); }, 600));
      // The status of the own entries is not checked here. For the first board the rank that comes
      // out of them is checked below as OwnRank.
      own.GetResult();
    }

    GameObject* canvasObject = GameObject::CreateWithTransform("canvas", new ui::RectTransform());
    canvasObject->AddComponent<ui::Canvas>();
    auto* scaler = canvasObject->AddComponent<ui::CanvasScaler>();
    scaler->SetUiScaleMode(ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // The view is laid out against 1280 by 720 and scaled to the real window, so the part corners
    // follow the window's size.
    scaler->SetReferenceResolution({1280, 720});
    Task<LoadedView<DualRankingBoardPanel>> load =
        ScreenViewExtensions::LoadViewAsync<DualRankingBoardPanel>(PlatformTextTables::FrontEnd().RankingViewKey, canvasObject->GetTransform(), {});
    ASSERT_TRUE(world.StepUntil([&] { return load.IsCompleted(); }, 60));
    // The loaded view is held until ReleaseView at the end of the block; the panel pointer below
    // is good until then.
    const LoadedView<DualRankingBoardPanel> view = load.GetResult();
    DualRankingBoardPanel* panel = view.View.Get();
    ASSERT_NE(panel, nullptr);
    // Twenty rows at one a frame fit in 25 steps with five to spare, so they are waiting in the
    // pool before SetValue asks for them.
    world.Step(25);  // the pool's preload

    const RankingEntryView a = RankingEntryView::FromRecord(*boardA, manager, 1);
    ASSERT_TRUE(a.TopEntries.has_value());
    EXPECT_EQ(a.OwnRank, 3);
    // The value goes in before the panel opens, because opening does not fill the boards by
    // itself.
    panel->SetValue(RankingEntryViewPair(a, RankingEntryView::FromRecord(*boardB, manager, 1)));
    Task<> open = panel->PlayAsync(true, {});
    ASSERT_TRUE(world.StepUntil([&] { return open.IsCompleted(); }, 120));
    open.GetResult();
    world.Step(30);  // the show animation runs out

    // Made as large as the screen, so a pixel in the picture has the same coordinates as on the
    // screen; CountIn depends on that.
    Ref<Texture2D> picture = MakeObject<Texture2D>(Screen::Width(), Screen::Height());
    ASSERT_TRUE(renderer->ReadPixels(*picture));
    // Makes the folder on a fresh build tree and does nothing when it is already there.
    std::filesystem::create_directories(TM_SCREENSHOT_DIR);
    picture->WritePNG(std::filesystem::path(TM_SCREENSHOT_DIR) / "ranking-window.png");

    EXPECT_TRUE(panel->Content()->ActiveInHierarchy());
    const auto& rows = panel->Board()->Page(1)->Rows();
    ASSERT_EQ(rows.size(), a.TopEntries->size());
    // Rows further down lie outside the visible part of the board and would have no pixels to
    // count.
    for (int i = 0; i < 5; ++i) {  // the rows in view
      SCOPED_TRACE(i);
      const RankingRowView& row = *rows[static_cast<size_t>(i)];
      const Counts name = CountIn(*picture, row.NameText());
      // Index 2 holds rank 3, the own rank checked above. Its name must reach the highlight count,
      // while the other four must reach the bright count.
      if (i == 2) {
        EXPECT_GT(name.highlight, 40) << "the player's row is drawn in the highlight colour";
      } else {
        EXPECT_GT(name.bright, 40) << row.NameText()->GetText();
      }
      // The sum accepts a rank drawn in either colour; what matters here is that it is visible.
      EXPECT_GT(CountIn(*picture, row.RankText()).bright + CountIn(*picture, row.RankText()).highlight, 10);
    }
    // The markup name keeps its brackets as text: it is wider than the single letter it would colour.
    const RankingRowView& markup = *rows[6];
    EXPECT_EQ(markup.NameText()->GetText(), "<color=red>X</color>");
    // As written the name has 20 characters: 11 for the opening tag, the letter, and 8 for the
    // closing tag. Read as markup, one would be left, so a limit of 10 tells the two apart.
    EXPECT_GT(markup.NameText()->TextInfo().characters.size(), 10u);
    EXPECT_EQ(panel->SecondBoard()->Page(1)->Rows().size(), 12u);
    // The logs are not cleared anywhere above, so an error from loading, fetching or drawing fails
    // the test here. Release and disposal come after the count.
    EXPECT_EQ(world.CountLogs(LogType::Error) + world.CountLogs(LogType::Exception), 0);
    view.ReleaseView();
    manager.Dispose();
  }
}

// The main menu with its picture and the splash's first logo, each on its own.
TEST(RankingDisplayTest, TheMainMenuAndTheSplashShowTheirPictures) {
  GlTestWindow gl;
  ASSERT_TRUE(gl.IsOpen()) << gl.Error();
  GlRenderBackend* renderer = gl.Renderer();
  {
    engine::testing::TestWorld world;
    GameObject* canvasObject = GameObject::CreateWithTransform("canvas", new ui::RectTransform());
    canvasObject->AddComponent<ui::Canvas>();
    auto* scaler = canvasObject->AddComponent<ui::CanvasScaler>();
    scaler->SetUiScaleMode(ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1280, 720});
    // The checks inside are EXPECT, since a lambda that returns a value cannot use ASSERT. A new
    // texture is made for each call, so an earlier picture keeps its pixels.
    const auto shoot = [&](const char* file) {
      Ref<Texture2D> picture = MakeObject<Texture2D>(Screen::Width(), Screen::Height());
      EXPECT_TRUE(renderer->ReadPixels(*picture));
      std::filesystem::create_directories(TM_SCREENSHOT_DIR);
      picture->WritePNG(std::filesystem::path(TM_SCREENSHOT_DIR) / file);
      return picture;
    };
    // Distinct colours inside a part: a picture, not a flat fill.
    const auto colours = [](const Texture2D& picture, Component* part) {
      const auto corners = static_cast<ui::RectTransform*>(part->GetTransform())->GetWorldCorners();
      std::set<uint32_t> seen;
      for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[1].y); y += 3) {
        for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); x += 3) {
          const Color32 p = picture.GetPixel(x, y);
          // Keeps the top four bits of each channel, so small shading differences do not count as
          // new colours. (200, 100, 50) becomes 12, 6, 3, stored as 0xC63.
          seen.insert((uint32_t(p.r) >> 4) << 8 | (uint32_t(p.g) >> 4) << 4 | (uint32_t(p.b) >> 4));
        }
      }
      return seen.size();
    };

    Task<LoadedView<AddressableContentPanel>> menuLoad = ScreenViewExtensions::LoadViewAsync<AddressableContentPanel>(
        PlatformTextTables::FrontEnd().MainMenuViewKey, canvasObject->GetTransform(), {});
    ASSERT_TRUE(world.StepUntil([&] { return menuLoad.IsCompleted(); }, 60));
    const LoadedView<AddressableContentPanel> menu = menuLoad.GetResult();
    // The picture has a load of its own. It is finished before the view opens, so the shot cannot
    // catch the view still waiting for it.
    Task<> picture = menu.View->LoadAsync(1);
    ASSERT_TRUE(world.StepUntil([&] { return picture.IsCompleted(); }, 60));
    picture.GetResult();
    Task<> open = menu.View->PlayAsync(true, {});
    ASSERT_TRUE(world.StepUntil([&] { return open.IsCompleted(); }, 120));
    open.GetResult();
    world.Step(30);
    Ref<Texture2D> shot = shoot("main-menu.png");
    EXPECT_GT(colours(*shot, menu.View->Image()), 12u);
    EXPECT_TRUE(static_cast<GameObject*>(menu.View->Image()->GetGameObject())->ActiveInHierarchy());
    // Released before the splash is loaded under the same canvas, so the menu cannot add colours
    // to the next shot.
    menu.ReleaseView();

    Task<LoadedView<ImageSequenceView>> splashLoad = ScreenViewExtensions::LoadViewAsync<ImageSequenceView>(
        PlatformTextTables::FrontEnd().SplashViewKey, canvasObject->GetTransform(), {});
    ASSERT_TRUE(world.StepUntil([&] { return splashLoad.IsCompleted(); }, 60));
    const LoadedView<ImageSequenceView> splash = splashLoad.GetResult();
    // The show is not waited for: the shot is taken 30 steps in, while the first logo is wanted on
    // the screen, and not at the end of the sequence.
    Task<> show = splash.View->PlayAsync(true, {});
    world.Step(30);
    shot = shoot("splash.png");
    EXPECT_GT(colours(*shot, splash.View->Image()), 4u);
    splash.ReleaseView();

    // A mode's start view with the saved lineup's icons.
    ASSERT_NO_FATAL_FAILURE(testing::LoadShippedObjects(world));
    // The objects are loaded before the save, and both before the view is given its value, because
    // its icons stand for objects named by the saved lineup.
    Task<> save = SaveManager::Instance().LoadAsync({});
    ASSERT_TRUE(world.StepUntil([&] { return save.IsCompleted(); }, 60));
    save.GetResult();
    Task<LoadedView<DualMenuView>> startLoad = ScreenViewExtensions::LoadViewAsync<DualMenuView>(
        PlatformTextTables::ModeA().ModeAStartViewKey, canvasObject->GetTransform(), {});
    ASSERT_TRUE(world.StepUntil([&] { return startLoad.IsCompleted(); }, 60));
    const LoadedView<DualMenuView> start = startLoad.GetResult();
    world.Step();
    start.View->SetValue(DualMenuFlagValue{true});
    Task<> startOpen = start.View->PlayAsync(true, {});
    world.Step(30);
    shot = shoot("mode-start.png");
    ASSERT_EQ(start.View->Icons().size(), 11u);
    // More than one coarse colour is enough for an icon. One that left nothing but a flat area in
    // its place would give 1 and fail.
    for (const auto& icon : start.View->Icons()) EXPECT_GT(colours(*shot, icon.Get()), 1u);
    start.ReleaseView();

    EXPECT_EQ(world.CountLogs(LogType::Error) + world.CountLogs(LogType::Exception), 0);
  }
}

// The movie view plays the intro on its own camera.
TEST(RankingDisplayTest, TheMovieViewPlaysTheIntro) {
  GlTestWindow gl;
  ASSERT_TRUE(gl.IsOpen()) << gl.Error();
  GlRenderBackend* renderer = gl.Renderer();
  {
    engine::testing::TestWorld world;
    GameObject* canvasObject = GameObject::CreateWithTransform("canvas", new ui::RectTransform());
    canvasObject->AddComponent<ui::Canvas>();
    auto* scaler = canvasObject->AddComponent<ui::CanvasScaler>();
    scaler->SetUiScaleMode(ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1280, 720});
    // One texture serves the whole test: shoot writes over it and hands back the same one, so an
    // earlier result would change with a later call.
    Ref<Texture2D> shot = MakeObject<Texture2D>(Screen::Width(), Screen::Height());
    const auto shoot = [&](const char* file) {
      EXPECT_TRUE(renderer->ReadPixels(*shot));
      std::filesystem::create_directories(TM_SCREENSHOT_DIR);
      shot->WritePNG(std::filesystem::path(TM_SCREENSHOT_DIR) / file);
      return shot;
    };
    Task<LoadedView<TimelineVideoPanel>> movieLoad = ScreenViewExtensions::LoadViewAsync<TimelineVideoPanel>(
        PlatformTextTables::FrontEnd().MovieViewKey, canvasObject->GetTransform(), {});
    ASSERT_TRUE(world.StepUntil([&] { return movieLoad.IsCompleted(); }, 60));
    const LoadedView<TimelineVideoPanel> movie = movieLoad.GetResult();
    Task<> movieOpen = movie.View->PlayAsync(true, {});
    // This panel opens without an animation to wait for: the task is done on return, before a
    // single step.
    EXPECT_TRUE(movieOpen.IsCompleted());
    // Opening does not stand for playing, so the director is started separately. After 1.5 seconds
    // it must still be running, which needs an intro longer than that.
    movie.View->PlayDirector(0);
    world.StepSeconds(1.5f);
    EXPECT_TRUE(movie.View->IsPlaying());
    shot = shoot("movie.png");
    // The centre of a 1280 by 720 picture. The channel sum must pass 60, so (20, 20, 20) still
    // counts as black and (21, 20, 20) does not.
    const Color32 middle = shot->GetPixel(640, 360);
    EXPECT_GT(int(middle.r) + middle.g + middle.b, 60) << "a movie frame fills the screen";
    // Released while the movie is still playing and before the logs are counted, so an error
    // raised by stopping it here would be seen.
    movie.ReleaseView();
    EXPECT_EQ(world.CountLogs(LogType::Error) + world.CountLogs(LogType::Exception), 0);
  }
}

}  // namespace
}  // namespace game
