// The scroll helper moves a scroll view at 3000 content units a second per unit of input, and the
// commit-hash text gives its text component.

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/CommitHashText.h"
#include "game/ui/ScrollRectScroller.h"

namespace game {
namespace {

using engine::ui::RectTransform;
using engine::ui::ScrollRect;

// Checks the scroll helpers and the commit-hash marker on small interfaces built in code, without
// prefabs. MakeView puts together a canvas, a scroll view and its content under a TestWorld that
// the test has to create first. The tests then call a scroller directly and read the normalized
// position back from the ScrollRect, where 1 is the top and 0 the bottom. The world's 0.1 s step
// is the time factor in every expected distance.
RectTransform* Rt(engine::GameObject* go) { return static_cast<RectTransform*>(go->GetTransform()); }

// A null parent leaves the new object without one, which is how the canvas and the lone commit
// object are made.
engine::GameObject* MakeUi(const char* name, engine::GameObject* parent) {
  auto* go = engine::GameObject::CreateWithTransform(name, new RectTransform());
  if (parent) go->GetTransform()->SetParent(parent->GetTransform(), false);
  return go;
}

// A vertical scroll view 500 high (and 400 wide) over content of the given size, top left pinned.
struct View {
  ScrollRect* scroll;
  RectTransform* content;
};
View MakeView(engine::Vector2 contentSize) {
  auto* canvas = MakeUi("Canvas", nullptr);
  canvas->AddComponent<engine::ui::Canvas>();
  auto* viewGo = MakeUi("Scroll View", canvas);
  Rt(viewGo)->SetSizeDelta({400, 500});
  auto* scroll = viewGo->AddComponent<ScrollRect>();
  auto* content = MakeUi("Content", viewGo);
  // Both anchors and the pivot sit at the top left corner, so the size delta is the content's full
  // size and an anchored position of zero means it has not moved.
  Rt(content)->SetAnchorMin({0, 1});
  Rt(content)->SetAnchorMax({0, 1});
  Rt(content)->SetPivot({0, 1});
  Rt(content)->SetSizeDelta(contentSize);
  scroll->SetContent(Rt(content));
  // The scroll view's own 400 by 500 rectangle is the viewport, so content 2000 high leaves 2000 -
  // 500 = 1500 to scroll.
  scroll->SetViewport(Rt(viewGo));
  // Clamping keeps the position within 0 to 1, and without inertia nothing moves on after a call,
  // so the checks can expect exact places.
  scroll->SetMovementType(ScrollRect::MovementType::Clamped);
  scroll->SetInertia(false);
  return {scroll, Rt(content)};
}

TEST(ScrollRectScrollerTest, MovesByThreeThousandUnitsASecondOverTheExtent) {
  engine::testing::TestWorld world(0.1f);
  View v = MakeView({400, 2000});  // 1500 beyond the viewport
  world.Step();
  // Starting halfway leaves room in both directions before the clamp takes part.
  v.scroll->SetVerticalNormalizedPosition(0.5f);
  ScrollRectScroller scroller(v.scroll);
  scroller.ScrollVertical(1);
  EXPECT_NEAR(v.scroll->VerticalNormalizedPosition(), 0.7f, 1e-4f);  // + 3000 / 1500 * 0.1
  // Half input the other way moves half as far: 0.5 * 3000 / 1500 * 0.1 = 0.1, from 0.7 to 0.6. No
  // world step is needed between calls, since the new position reads back at once.
  scroller.ScrollVertical(-0.5f);
  EXPECT_NEAR(v.scroll->VerticalNormalizedPosition(), 0.6f, 1e-4f);
  scroller.ScrollVertical(0);  // written back unchanged
  EXPECT_NEAR(v.scroll->VerticalNormalizedPosition(), 0.6f, 1e-4f);
  // Five steps of 0.2 from 0.6 would end at 1.6, so the result of 1 comes from the clamp.
  for (int i = 0; i < 5; ++i) scroller.ScrollVertical(1);
  EXPECT_NEAR(v.scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);  // clamped at the top
  scroller.ScrollVertical(1);
  EXPECT_NEAR(v.scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);
  // Ten steps of 0.2 are twice the whole range, so the lower end is clamped too.
  for (int i = 0; i < 10; ++i) scroller.ScrollVertical(-1);
  EXPECT_NEAR(v.scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f);

  // Content that grows: the next call recomputes the speed from the new size (3000 / 2500).
  v.content->SetSizeDelta({400, 3000});
  const float grown = v.scroll->VerticalNormalizedPosition();  // the top stays pinned: 1 - 1500 / 2500
  EXPECT_NEAR(grown, 0.4f, 1e-4f);
  // The same scroller object is used on purpose: with the old extent of 1500 it would move by 0.2
  // instead of 3000 / 2500 * 0.1 = 0.12.
  scroller.ScrollVertical(1);
  EXPECT_NEAR(v.scroll->VerticalNormalizedPosition(), grown + 0.12f, 1e-4f);
}

TEST(ScrollRectScrollerTest, ContentNoTallerThanTheViewportNeverMoves) {
  engine::testing::TestWorld world(0.1f);
  // 300 is shorter than the viewport and 500 is exactly its height, the case where the extent to
  // divide by is zero.
  for (float height : {300.0f, 500.0f}) {
    View v = MakeView({400, height});
    world.Step();
    const float before = v.scroll->VerticalNormalizedPosition();
    ScrollRectScroller scroller(v.scroll);
    scroller.ScrollVertical(1);
    scroller.ScrollVertical(-1);
    // Compared exactly, because the position must stay untouched and not merely come back after
    // one move up and one down.
    EXPECT_EQ(v.scroll->VerticalNormalizedPosition(), before);
    EXPECT_EQ(v.content->AnchoredPosition(), engine::Vector2::Zero());
  }
}

TEST(ScrollRectScrollerTest, HorizontalKindAndMissingPartsRaiseNullReference) {
  engine::testing::TestWorld world(0.1f);
  // The height equals the viewport's, so the width is the one direction with anything to scroll.
  View v = MakeView({1900, 500});  // 1500 beyond a 400-wide viewport
  v.scroll->SetHorizontal(true);
  v.scroll->SetVertical(false);
  world.Step();
  HorizontalScrollRectScroller h(v.scroll);
  h.ScrollHorizontal(1);
  EXPECT_NEAR(v.scroll->HorizontalNormalizedPosition(), 0.2f, 1e-4f);

  // Building a scroller on null is accepted; the exception comes from the first scroll call.
  ScrollRectScroller none(nullptr);
  EXPECT_THROW(none.ScrollVertical(1), engine::NullReferenceException);
  v.scroll->SetContent(nullptr);
  EXPECT_THROW(ScrollRectScroller(v.scroll).ScrollVertical(1), engine::NullReferenceException);
  // A fresh view is needed because the first one has already lost its content, which would raise
  // the same exception.
  View w = MakeView({400, 2000});
  w.scroll->SetViewport(nullptr);
  EXPECT_THROW(ScrollRectScroller(w.scroll).ScrollVertical(1), engine::NullReferenceException);
}

TEST(CommitHashTextTest, GivesTheTextOnItsObjectOrNone) {
  engine::testing::TestWorld world;
  auto* go = MakeUi("Commit", nullptr);
  auto* marker = go->AddComponent<CommitHashText>();
  // Asking before the text exists gives null, and the later call still finds it, so an early null
  // answer must not be remembered.
  EXPECT_EQ(marker->TextComponent(), nullptr);
  auto* text = go->AddComponent<engine::ui::Text>();
  text->SetText("abc1234");
  EXPECT_EQ(marker->TextComponent(), text);
  EXPECT_EQ(marker->TextComponent()->GetText(), "abc1234");
}

}  // namespace
}  // namespace game
