// Rect transforms, canvases and layout: rectangles follow their parents, canvases take the screen's
// size and scale, layout groups place children, and nothing is recomputed when nothing changed.

#include <gtest/gtest.h>

#include "engine/assets/SceneFile.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui {
namespace {

using namespace testsupport;

// Compares a local rectangle, whose x and y give the lower left corner as seen from the pivot.
// With a centred pivot a 400 by 200 box is therefore (-200, -100, 400, 200). The tolerance absorbs
// float rounding.
void ExpectRect(const engine::Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

// Three children cover the main ways to anchor: stretched over the parent, pinned to a corner, and
// centred. The getters are read straight after each resize without a step, so they have to return
// up-to-date values by themselves.
TEST(RectTransformTest, AnchorsAndPivotsFollowAParentResize) {
  testing::TestWorld world;
  GameObject* parent = MakeUi("Parent");
  Rt(parent)->SetSizeDelta({400, 200});  // centred pivot: rect (-200, -100, 400, 200)

  GameObject* stretch = MakeUi("Stretch", parent);
  // With the anchors on opposite corners the offsets act as margins: 10 left, 20 below, 30 right
  // and 40 above. The size is then the parent's less 40 and 60, or 360 by 140 in a 400 by 200
  // parent.
  Rt(stretch)->SetAnchorMin({0, 0});
  Rt(stretch)->SetAnchorMax({1, 1});
  Rt(stretch)->SetOffsetMin({10, 20});
  Rt(stretch)->SetOffsetMax({-30, -40});

  GameObject* corner = MakeUi("Corner", parent);
  Rt(corner)->SetAnchorMin({1, 1});
  Rt(corner)->SetAnchorMax({1, 1});
  // With the pivot on the same corner as the anchors, the anchored position is the distance
  // between the two corners.
  Rt(corner)->SetPivot({1, 1});
  Rt(corner)->SetSizeDelta({50, 20});
  Rt(corner)->SetAnchoredPosition({-5, -5});

  GameObject* centre = MakeUi("Centre", parent);
  Rt(centre)->SetSizeDelta({60, 30});

  struct Case {
    Vector2 parentSize;
  };
  for (const Case& c : {Case{{400, 200}}, Case{{800, 600}}}) {
    SCOPED_TRACE(c.parentSize.x);
    Rt(parent)->SetSizeDelta(c.parentSize);
    const float w = c.parentSize.x, h = c.parentSize.y;
    // Stretch: the parent less the offsets, centred pivot.
    ExpectRect(Rt(stretch)->GetRect(), -(w - 40) / 2, -(h - 60) / 2, w - 40, h - 60);
    const Vector3 sp = Rt(stretch)->LocalPosition();
    // The parent's left edge, plus the left margin, plus half the child's own width. For a width
    // of 400 that is -200 + 10 + 180 = -10.
    EXPECT_NEAR(sp.x, -w / 2 + 10 + (w - 40) / 2, 1e-3f);
    EXPECT_NEAR(sp.y, -h / 2 + 20 + (h - 60) / 2, 1e-3f);
    // Corner: pinned 5 units in from the top right corner whatever the parent's size.
    ExpectRect(Rt(corner)->GetRect(), -50, -20, 50, 20);
    const auto wc = Rt(corner)->GetWorldCorners();
    // Corner 0 is the lower left, 1 the upper left and 2 the upper right. The parent sits at the
    // origin, so for a width of 400 the right edge is at 200 - 5 = 195.
    EXPECT_NEAR(wc[2].x, w / 2 - 5, 1e-3f);
    EXPECT_NEAR(wc[2].y, h / 2 - 5, 1e-3f);
    EXPECT_NEAR(wc[0].x, w / 2 - 55, 1e-3f);
    // Centre: stays centred with its own size.
    ExpectRect(Rt(centre)->GetRect(), -30, -15, 60, 30);
    EXPECT_NEAR(Rt(centre)->LocalPosition().x, 0, 1e-3f);
  }

  // Offsets and size with current anchors.
  EXPECT_NEAR(Rt(stretch)->OffsetMin().x, 10, 1e-3f);
  EXPECT_NEAR(Rt(stretch)->OffsetMax().y, -40, 1e-3f);
  Rt(stretch)->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_NEAR(Rt(stretch)->GetRect().width, 100, 1e-3f);
  // The size delta is the size less the span between the anchors. The parent is still 800 wide
  // from the last case, hence -700.
  EXPECT_NEAR(Rt(stretch)->SizeDelta().x, 100 - 800, 1e-3f);
}

// Both screens have the reference's 16:9 shape, so width and height agree on the factor, 1280 /
// 1920 = 720 / 1080 = 2/3, and the match weight does not affect the result.
TEST(CanvasTest, ScalerMatchesTheReferenceResolutionAtTwoScreenSizes) {
  testing::TestWorld world;
  Canvas* canvas = MakeCanvas();
  auto* scaler = canvas->GetGameObject()->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1920, 1080});
  scaler->SetMatchWidthOrHeight(0.5f);
  GameObject* button = MakeBox("Button", canvas->GetGameObject(), {300, 100});
  Rt(button)->SetAnchorMin({0, 1});
  Rt(button)->SetAnchorMax({0, 1});
  Rt(button)->SetPivot({0, 1});
  Rt(button)->SetAnchoredPosition({40, -40});

  struct Case {
    int w, h;
    float scale;
  };
  for (const Case& c : {Case{1280, 720, 2.0f / 3.0f}, Case{1920, 1080, 1.0f}}) {
    SCOPED_TRACE(c.w);
    Screen::SetResolution(c.w, c.h, false);
    // The scaler picks up the new resolution when a frame runs.
    world.Step();
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
    // The canvas is the reference size in its own units and the screen in pixels.
    ExpectRect(canvas->GetRectTransform()->GetRect(), -960, -540, 1920, 1080);
    const auto corners = Rt(button)->GetWorldCorners();
    EXPECT_NEAR(corners[1].x, 40 * c.scale, 1e-2f);
    // World y is counted in pixels from the bottom of the screen. At 720 high the top edge of the
    // button is at 720 - 40 * 2/3, about 693.3.
    EXPECT_NEAR(corners[1].y, static_cast<float>(c.h) - 40 * c.scale, 1e-2f);
    EXPECT_NEAR(corners[2].x - corners[1].x, 300 * c.scale, 1e-2f);
  }
}

TEST(LayoutGroupTest, VerticalLayoutClosesTheGapOfAnInactiveChild) {
  testing::TestWorld world;
  Canvas* canvas = MakeCanvas();
  GameObject* column = MakeBox("Column", canvas->GetGameObject(), {200, 400});
  auto* group = column->AddComponent<VerticalLayoutGroup>();
  group->SetPadding(RectOffset{5, 5, 10, 10});
  group->SetSpacing(4);
  // Keeps the rows at their preferred height. They need 118 of the 400 units, and the rest is to
  // stay empty below them.
  group->SetChildForceExpandHeight(false);
  GameObject* rows[3];
  for (int i = 0; i < 3; ++i) {
    rows[i] = MakeUi("Row" + std::to_string(i), column);
    auto* e = rows[i]->AddComponent<LayoutElement>();
    e->SetPreferredHeight(30);
  }
  world.Step();
  // Top down from the padding, 30 high, 4 apart, full width less padding.
  for (int i = 0; i < 3; ++i) {
    const auto c = Rt(rows[i])->GetWorldCorners();
    EXPECT_NEAR(c[1].y - c[0].y, 30, 1e-3f);
    EXPECT_NEAR(c[2].x - c[1].x, 190, 1e-3f);
  }
  const float top = Rt(column)->GetWorldCorners()[1].y;
  // Each row takes 30 plus a gap of 4, so the third starts two such steps of 34 below the top
  // padding.
  EXPECT_NEAR(Rt(rows[2])->GetWorldCorners()[1].y, top - 10 - 2 * 34, 1e-3f);
  // Top and bottom padding, three rows and the two gaps between them: 20 + 90 + 8 = 118.
  EXPECT_NEAR(group->PreferredHeight(), 20 + 3 * 30 + 2 * 4, 1e-3f);

  rows[1]->SetActive(false);
  world.Step();
  // The third row moves up by one whole step, so the hidden row gives up its gap along with its
  // height.
  EXPECT_NEAR(Rt(rows[2])->GetWorldCorners()[1].y, top - 10 - 34, 1e-3f);
  EXPECT_NEAR(group->PreferredHeight(), 20 + 2 * 30 + 4, 1e-3f);
}

// Seven cells in three columns need three rows, the last holding a single cell. The grid comes to
// 170 by 130: three cells of 50 with two gaps of 10 across, three of 40 with two gaps of 5 down.
TEST(LayoutGroupTest, GridWithAFixedColumnCountFillsRowsFromTheStartCorner) {
  testing::TestWorld world;
  Canvas* canvas = MakeCanvas();
  GameObject* gridObject = MakeUi("Grid", canvas->GetGameObject());
  // A pivot in the upper left keeps that corner in place when the fitter resizes the grid, and
  // puts its rectangle at x = 0, y = -130.
  Rt(gridObject)->SetPivot({0, 1});
  auto* grid = gridObject->AddComponent<GridLayoutGroup>();
  grid->SetCellSize({50, 40});
  grid->SetSpacing({10, 5});
  grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
  grid->SetConstraintCount(3);
  auto* fitter = gridObject->AddComponent<ContentSizeFitter>();
  fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  GameObject* cells[7];
  for (int i = 0; i < 7; ++i) cells[i] = MakeUi("Cell" + std::to_string(i), gridObject);
  world.Step();
  // Three columns, three rows; the fitter sizes the grid to them.
  ExpectRect(Rt(gridObject)->GetRect(), 0, -(3 * 40 + 2 * 5), 3 * 50 + 2 * 10, 3 * 40 + 2 * 5);
  const auto origin = Rt(gridObject)->GetWorldCorners()[1];  // top left
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const auto c = Rt(cells[i])->GetWorldCorners();
    // A cell and its gap take 60 across and 45 down. Cell 5 is in column 2 of row 1, so it starts
    // 120 right of the origin and 45 below it.
    EXPECT_NEAR(c[1].x - origin.x, static_cast<float>(i % 3) * 60, 1e-3f);
    EXPECT_NEAR(origin.y - c[1].y, static_cast<float>(i / 3) * 45, 1e-3f);
    EXPECT_NEAR(c[2].x - c[1].x, 50, 1e-3f);
  }
  // From the upper right corner the first row runs right to left.
  grid->SetStartCorner(GridLayoutGroup::Corner::UpperRight);
  world.Step();
  // Cell 0 now takes the third column, 2 * 60 from the left. origin can be reused because the
  // grid's size has not changed.
  EXPECT_NEAR(Rt(cells[0])->GetWorldCorners()[1].x - origin.x, 120, 1e-3f);
}

// The preferred widths use 150 of the 300 units. B alone has a flexible weight, so it takes the
// whole surplus of 150 and grows from 50 to 200, while A stays at 100.
TEST(LayoutGroupTest, HorizontalLayoutSharesSurplusByFlexibleWeight) {
  testing::TestWorld world;
  Canvas* canvas = MakeCanvas();
  GameObject* row = MakeBox("Row", canvas->GetGameObject(), {300, 50});
  auto* group = row->AddComponent<HorizontalLayoutGroup>();
  // Turned off so that the flexible weights alone decide who gets the surplus.
  group->SetChildForceExpandWidth(false);
  GameObject* a = MakeUi("A", row);
  GameObject* b = MakeUi("B", row);
  a->AddComponent<LayoutElement>()->SetPreferredWidth(100);
  auto* eb = b->AddComponent<LayoutElement>();
  eb->SetPreferredWidth(50);
  eb->SetFlexibleWidth(1);
  world.Step();
  EXPECT_NEAR(Rt(a)->GetRect().width, 100, 1e-3f);
  EXPECT_NEAR(Rt(b)->GetRect().width, 200, 1e-3f);
  // B starts right where A ends, as the group has neither spacing nor padding set.
  EXPECT_NEAR(Rt(b)->GetWorldCorners()[0].x - Rt(row)->GetWorldCorners()[0].x, 100, 1e-3f);
}

TEST(UiSystemTest, AnUnchangedFrameRecomputesNothing) {
  testing::TestWorld world;
  Canvas* canvas = MakeCanvas();
  GameObject* column = MakeBox("Column", canvas->GetGameObject(), {200, 400});
  column->AddComponent<VerticalLayoutGroup>();
  GameObject* child = MakeUi("Child", column);
  world.Step();
  EXPECT_FALSE(Rt(child)->IsDirty());
  // The first step did the initial layout. This one has nothing new to do, and the counters below
  // describe the latest frame only.
  world.Step();
  EXPECT_EQ(UiSystem::LastStats().layoutPasses, 0);
  EXPECT_EQ(UiSystem::LastStats().batchBuilds, 0);
  // A tween of a scale from outside is noticed.
  Rt(column)->SetLocalScale({2, 2, 1});
  world.Step();
  // Exactly one pass: the changed scale is picked up, and handled only once in the frame.
  EXPECT_EQ(UiSystem::LastStats().layoutPasses, 1);
  // The child fills the column's 200 units, which the scale of 2 turns into 400 in world space.
  EXPECT_NEAR(Rt(child)->GetWorldCorners()[2].x - Rt(child)->GetWorldCorners()[1].x, 400, 1e-3f);
}

// A world position set from outside survives a layout pass run between frames (a scroll view's)
// and the recomputation that follows it, in the frame it is set and in later frames.
TEST(UiSystemTest, APositionSetFromOutsideSurvivesALayoutPassBetweenFrames) {
  testing::TestWorld world;
  Canvas* canvas = MakeCanvas();
  GameObject* marker = MakeBox("Marker", canvas->GetGameObject(), {20, 20});
  GameObject* other = MakeBox("Other", canvas->GetGameObject(), {20, 20});
  world.Step();
  // Away from where the layout would put the marker, so falling back to the anchored position
  // would show.
  const Vector3 target = Rt(marker)->Position() + Vector3(150, -40, 0);
  Rt(marker)->SetPosition(target);
  Rt(other)->SetSizeDelta({30, 30});  // someone asks for a layout pass
  // Runs the pass at once, between the position being set and the next frame.
  UiSystem::EnsureLayout();
  Rt(marker)->SetLocalScale({1.5f, 1.5f, 1});  // the cursor's pulse marks it dirty in the frame
  // The first frame recomputes the dirty marker; the later ones show that the position also lasts.
  for (int i = 0; i < 3; ++i) {
    world.Step();
    EXPECT_NEAR(Rt(marker)->Position().x, target.x, 1e-3f) << "frame " << i;
    EXPECT_NEAR(Rt(marker)->Position().y, target.y, 1e-3f) << "frame " << i;
  }
}

// The panel's anchors span the whole canvas, so its negative m_SizeDelta makes it 100 units
// smaller than the canvas in each direction.
constexpr const char* UiScene = R"({
  "objects": [
    { "id": 1, "name": "Canvas", "transformType": "RectTransform",
      "components": [ { "type": "Canvas", "fields": { "m_SortingOrder": 3 } },
                      { "type": "CanvasScaler", "fields": { "m_UiScaleMode": 1,
                          "m_ReferenceResolution": {"x": 1280, "y": 720} } } ] },
    { "id": 2, "name": "Panel", "parent": 1, "transformType": "RectTransform",
      "transform": { "m_AnchorMin": {"x": 0, "y": 0}, "m_AnchorMax": {"x": 1, "y": 1},
                     "m_SizeDelta": {"x": -100, "y": -100} },
      "components": [ { "type": "VerticalLayoutGroup", "fields": { "m_Spacing": 8,
                          "m_Padding": { "m_Left": 4, "m_Right": 4, "m_Top": 4, "m_Bottom": 4 } } } ] }
  ]
})";

// Checks that loaded fields reach the components and that the layout then works with them, from
// the canvas scale down to the panel's rectangle.
TEST(UiSceneFileTest, CanvasAndRectTransformsLoadFromAScene) {
  testing::TestWorld world;
  SceneFile::LoadInto(*SceneManager::GetActiveScene(), UiScene, "ui-scene.json");
  world.Step();
  EXPECT_EQ(world.CountLogs(LogType::Error) + world.CountLogs(LogType::Exception), 0);
  // Fatal, because the next line takes element 0.
  ASSERT_EQ(UiSystem::RootCanvases().size(), 1u);
  Canvas* canvas = UiSystem::RootCanvases()[0];
  EXPECT_EQ(canvas->SortingOrder(), 3);
  EXPECT_NEAR(canvas->ScaleFactor(), 1.5f, 1e-4f);  // 1920x1080 against 1280x720, matching width
  auto* panel = Rt(canvas->GetTransform()->GetChild(0)->GetGameObject());
  // The scaled canvas is 1280 by 720 in its own units. Less 100 each way that is 1180 by 620, and
  // the centred pivot puts the lower left corner at (-590, -310).
  ExpectRect(panel->GetRect(), -590, -310, 1180, 620);
  auto* group = panel->GetGameObject()->GetComponent<VerticalLayoutGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FLOAT_EQ(group->Spacing(), 8);
  // Padding is a nested object in the scene text, so this also checks that inner fields are read.
  EXPECT_EQ(group->Padding().top, 4);
}

}  // namespace
}  // namespace engine::ui
