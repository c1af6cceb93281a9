// The shipped item grid in a real window: cards stand by group, fillers leave their cells empty, a
// locked card's icon is drawn black and an unlocked one's in colour, the detail card shows the
// selected locked object's progress. The picture is written to the build tree's screenshots/ folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/app/Window.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/ObservableFlag.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/ObjectAssetCache.h"
#include "game/ui/GridSelectView.h"
#include "game/ui/MenuCommandSender.h"
#include "tests/engine/render/GlTestWindow.h"
#include "tests/game/ui/DataViewFixtures.h"

namespace game {
namespace {

using namespace engine;

// Renders the shipped item grid prefab in a GL window, reads the frame back and judges the cards
// by counting pixels as well as by widget state. The single test loads object data, a save and
// three achievement records, builds camera and canvas, then binds the grid and selects a card; the
// picture is only meaningful once all of that has been stepped. Widget corners serve directly as
// picture coordinates, in the pixel counter and in the filler check alike. The last part walks the
// selection down and compares card corners with those of the scroll view.
struct Counts {
  int dark = 0, colourful = 0, total = 0;
};

// Pixels inside the middle of a widget's rectangle.
Counts Inspect(const Texture2D& picture, Component* widget) {
  // Corners 0 and 2 are opposite, and 0 and 1 share the left edge, so x comes from 0 and 2 and y
  // from 0 and 1. No conversion follows: the canvas must lay out in screen pixels for the samples
  // to hit the widget.
  const auto corners = static_cast<ui::RectTransform*>(widget->GetTransform())->GetWorldCorners();
  Counts c;
  const int x0 = static_cast<int>(corners[0].x), x1 = static_cast<int>(corners[2].x);
  const int y0 = static_cast<int>(corners[0].y), y1 = static_cast<int>(corners[1].y);
  // A quarter is cut from each side to keep frames and neighbours out. An icon spanning x 100 to
  // 140 is sampled from 110 to 129.
  for (int y = y0 + (y1 - y0) / 4; y < y1 - (y1 - y0) / 4; ++y) {
    for (int x = x0 + (x1 - x0) / 4; x < x1 - (x1 - x0) / 4; ++x) {
      const Color32 p = picture.GetPixel(x, y);
      ++c.total;
      if (p.r < 12 && p.g < 12 && p.b < 12) ++c.dark;
      // Spread between channels measures colour: (200, 150, 130) gives 70 and counts, while a grey
      // of any brightness gives 0. A pixel counted as dark spreads by 11 at most, so it cannot
      // count as both.
      if (std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 60) ++c.colourful;
    }
  }
  return c;
}

TEST(ItemGridDisplayTest, GroupsFillersAndLockedCardsInBlack) {
  GlTestWindow gl;
  ASSERT_TRUE(gl.IsOpen()) << gl.Error();
  GlRenderBackend* renderer = gl.Renderer();
  {
    // The inner block destroys the world and the textures before the GL window goes out of scope,
    // while its context still exists.
    engine::testing::TestWorld world;
    ASSERT_NO_FATAL_FAILURE(testing::LoadShippedObjects(world));
    testing::LoadSave(world);
    // The 12 and 50 come back at the end as the detail card's "12/50".
    testing::PutRecord("ach_first_merges", 12, 50);    // obj_033, first group: locked
    testing::PutRecord("ach_score_2000", 0, 1);        // obj_030, second group: locked
    testing::PutRecord("ach_calm_play", 1, 1);         // obj_034: unlocked, achieved

    auto* camera = GameObject::Create("camera")->AddComponent<Camera>();
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0.05f, 0.05f, 0.08f, 1});
    GameObject* canvas = GameObject::CreateWithTransform("canvas", new ui::RectTransform());
    canvas->AddComponent<ui::Canvas>();
    auto* scaler = canvas->AddComponent<ui::CanvasScaler>();
    (void)scaler;
    auto prefab = AssetDatabase::Load<GameObject>("prefabs/ui/ItemGrid");
    GameObject* go = Instantiate(prefab.Get(), canvas->GetTransform(), false);
    auto* grid = go->GetComponent<GridSelectView>();
    ASSERT_NE(grid, nullptr);
    world.Step();
    grid->Bind();
    MenuCommandSender sender = MenuCommandSender::Create(grid);
    ItemDataBinding* first = grid->FirstUnlocked();
    ASSERT_NE(first, nullptr);
    // Turns row and column into a flat card index, four to a row: row 1, column 0 is card 4.
    sender.Select(first->GridRow() * 4 + first->GridColumn());
    ObservableFlag flag;
    flag.SetValue(false);
    // This selection stays current for the picture, the detail text and the start of the walk
    // down.
    sender.Select(2);  // obj_033, locked
    world.Step(10);

    // The list includes fillers, so indexes are cell positions. Index 4 is the first cell of the
    // second row, and index 5 beside it holds no object.
    const auto cards = grid->ItemList();
    ItemDataBinding* lockedA = cards[2];
    ItemDataBinding* lockedB = cards[4];
    ItemDataBinding* filler = cards[5];
    ItemDataBinding* unlocked = cards[0];
    // These checks stop the test early if the shipped data no longer gives this layout, before a
    // pixel count could fail for a confusing reason.
    ASSERT_FALSE(lockedA->IsUnlocked());
    ASSERT_FALSE(lockedB->IsUnlocked()) << "the second group starts a new row";
    ASSERT_FALSE(filler->IsShown());
    ASSERT_EQ(grid->CurrentCard(), lockedA);

    // Screen-sized, so that a widget corner and a picture pixel share the same coordinates.
    Ref<Texture2D> picture = MakeObject<Texture2D>(Screen::Width(), Screen::Height());
    ASSERT_TRUE(renderer->ReadPixels(*picture));
    std::filesystem::create_directories(TM_SCREENSHOT_DIR);
    picture->WritePNG(std::filesystem::path(TM_SCREENSHOT_DIR) / "item-grid.png");

    for (ItemDataBinding* card : {lockedA, lockedB}) {
      const Counts c = Inspect(*picture, card->Icon());
      // The share allows for see-through parts of the icon. The strict comparison also fails when
      // nothing was sampled, since 0 is not above 0.
      EXPECT_GT(c.dark, c.total / 4) << "a locked icon is drawn black";
      EXPECT_EQ(c.colourful, 0);
    }
    const Counts open = Inspect(*picture, unlocked->Icon());
    EXPECT_GT(open.colourful, open.total / 10) << "an unlocked icon keeps its colours";
    EXPECT_EQ(open.dark, 0);
    // A filler draws nothing: its cell shows the scroll view's plain background.
    const auto corners = static_cast<ui::RectTransform*>(filler->GetTransform())->GetWorldCorners();
    const Color32 middle = picture->GetPixel(static_cast<int>((corners[0].x + corners[2].x) / 2),
                                             static_cast<int>((corners[0].y + corners[1].y) / 2));
    // The camera's clear colour would give a red of about 13, well outside 26 plus or minus 3, so
    // a missing scroll view background is noticed too.
    EXPECT_NEAR(middle.r, 26, 3);
    EXPECT_NEAR(middle.g, 33, 3);
    EXPECT_NEAR(middle.b, 51, 3);
    EXPECT_EQ(grid->DetailCard()->ProgressText()->GetText(), "12/50");

    // Down past the visible rows: fillers are passed over and the list scrolls to the selection.
    const auto view = static_cast<ui::RectTransform*>(grid->ScrollList()->GetTransform())->GetWorldCorners();
    // The walk starts in row 0, so six moves that each gain at least one row end beyond row 5. Two
    // frames pass after each move before the corners are compared.
    for (int i = 0; i < 6; ++i) {
      grid->MoveDown(sender, [] {});
      world.Step(2);
      ItemDataBinding* current = grid->CurrentCard();
      ASSERT_NE(current, nullptr);
      EXPECT_TRUE(current->IsShown()) << "row " << current->GridRow();
      const auto at = static_cast<ui::RectTransform*>(current->GetTransform())->GetWorldCorners();
      // One unit of slack on both edges absorbs rounding in the scroll position.
      EXPECT_GE(at[0].y, view[0].y - 1) << "row " << current->GridRow() << " is in view";
      EXPECT_LE(at[1].y, view[1].y + 1) << "row " << current->GridRow() << " is in view";
    }
    EXPECT_GT(grid->CurrentRow(), 5);
    picture = MakeObject<Texture2D>(Screen::Width(), Screen::Height());
    ASSERT_TRUE(renderer->ReadPixels(*picture));
    picture->WritePNG(std::filesystem::path(TM_SCREENSHOT_DIR) / "item-grid-scrolled.png");
    // Catches logged faults that none of the checks above would notice.
    EXPECT_EQ(world.CountLogs(LogType::Error) + world.CountLogs(LogType::Exception), 0);
  }
}

}  // namespace
}  // namespace game
