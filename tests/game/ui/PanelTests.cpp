// Pages, animated panels, the fade panel and the scroll widgets.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/AnimatedPanels.h"
#include "game/ui/MenuPages.h"
#include "game/ui/ScrollWidgets.h"
#include "game/ui/TweenPanel.h"

namespace game {
namespace {

using engine::GameObject;

// Gives each test a fresh world, with objects made in code instead of loaded scenes. The timed
// tests start an animation, check the state it sets at once, then step the world past its duration
// and check the end state.
class PanelTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
};

class Probe : public MenuItem {
 public:
  void Select() override {
    ++selects;
    MenuItem::Select();
  }
  void ResetState() override { ++resets; }
  int selects = 0, resets = 0;
};

MenuListController* MakeMenu(int items) {
  auto* list = GameObject::Create("menu")->AddComponent<MenuListController>();
  std::vector<engine::Ref<MenuItem>> entries;
  for (int i = 0; i < items; ++i) entries.emplace_back(GameObject::Create("item")->AddComponent<Probe>());
  list->SetItems(entries);
  return list;
}

// Positions run from 1 at the top to 0 at the bottom, and no value means that no scrolling is
// needed. R is the hidden height, 1200 - 360 = 840. For row 5 the expected offset is 720 + 60 -
// 360 = 420, so the position is 1 - 420 / 840 = 0.5.
TEST(RectLayoutWidgetsTest, RowPositionsWithAPitchOf120) {
  // Cell 100 and spacing 10 give a pitch of 120 and three rows in a viewport of 360.
  struct Case {
    int row, rows;
    float y;
    std::optional<float> expected;
  };
  const float p = 120, H = 360, R = 10 * p - H;
  const Case cases[] = {
      {1, 10, 1.0f, std::nullopt},                   // already in view
      {0, 10, 0.5f, 1 + p / R},                      // the first row above: past the top, no margin
      {9, 10, 1.0f, 0.0f},                           // the last row below: the bottom, no margin
      {5, 10, 1.0f, 1 - (6 * p + (H - 3 * p + p) / 2 - H) / R},  // a middle row below: with margin
      {1, 3, 0.0f, std::nullopt},                    // R = 0: nothing scrolls
  };
  for (const Case& c : cases) {
    const std::optional<float> got = RectLayoutWidgets::RowPosition(c.row, c.rows, p, H, c.y);
    // Asserted first, so that a case expecting no value never reads an empty optional below.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.row;
    if (got) {
      EXPECT_NEAR(*got, *c.expected, 1e-5f) << c.row;
    }
  }
  EXPECT_EQ(RectLayoutWidgets::RowPosition(0, 10, 0, H, 0.5f), std::nullopt) << "no pitch";
}

TEST_F(PanelTest, PagesStepAroundAndFittersSumTheirItems) {
  auto* go = GameObject::Create("pages");
  auto* switcher = go->AddComponent<ScrollPageSwitcher>();
  std::vector<engine::Ref<GameObject>> pages;
  for (int i = 0; i < 4; ++i) pages.emplace_back(GameObject::Create("page" + std::to_string(i)));
  switcher->SetPages(pages);
  // From page 0 of 4, a step back wraps to page 3. The step forward then wraps to 0 again, and
  // only the chosen page is active.
  switcher->Step(-1);
  EXPECT_EQ(switcher->PageIndex(), 3);
  EXPECT_TRUE(pages[3]->ActiveSelf());
  EXPECT_FALSE(pages[0]->ActiveSelf());
  switcher->Step(1);
  EXPECT_EQ(switcher->PageIndex(), 0);
  auto* none = GameObject::Create("none")->AddComponent<ScrollPageSwitcher>();
  none->Step(1);
  EXPECT_EQ(none->PageIndex(), 0) << "no pages: nothing";

  auto* viewGo = GameObject::CreateWithTransform("view", new engine::ui::RectTransform());
  auto* scroll = viewGo->AddComponent<engine::ui::ScrollRect>();
  auto* content = GameObject::CreateWithTransform("content", new engine::ui::RectTransform());
  scroll->SetContent(static_cast<engine::ui::RectTransform*>(content->GetTransform()));
  auto* fitter = viewGo->AddComponent<ScrollContentFitter>();
  std::vector<engine::ui::RectTransform*> items;
  for (float h : {200.0f, 150.0f, 50.0f}) {
    auto* item = static_cast<engine::ui::RectTransform*>(GameObject::CreateWithTransform("i", new engine::ui::RectTransform())->GetTransform());
    item->SetSizeDelta({10, h});
    items.push_back(item);
  }
  // The heights 200, 150 and 50 add up to a content height of 400. The fitter also anchors the
  // content at the top, which the check on the anchor's y shows.
  fitter->AddItems(items);
  EXPECT_FLOAT_EQ(scroll->Content()->SizeDelta().y, 400);
  EXPECT_FLOAT_EQ(scroll->Content()->AnchorMin().y, 1);
}

TEST_F(PanelTest, TheResultWindowShowsItsLinesByKind) {
  auto* go = GameObject::Create("page");
  auto* page = go->AddComponent<MenuPageB>();
  engine::ui::Text* lines[3];
  // The loop variable is a reference to the pointer, so the new text is stored in the array
  // itself.
  for (auto*& line : lines) line = GameObject::Create("line")->AddComponent<engine::ui::Text>();
  page->SetLines(lines[0], lines[1], lines[2]);
  page->SetFormats("Best {0}", "Rank {0}", "Score {0}");
  // Records go to lines by kind, not by order: kind 3 fills the first line with 120, kind 1 the
  // last with 7, and kind 9 belongs to no line and is ignored.
  page->ShowValues({std::vector<NumberRecord>{{3, 120}, {1, 7}, {2, {}}, {9, 5}}});
  EXPECT_TRUE(lines[0]->GetGameObject()->ActiveSelf());
  EXPECT_EQ(lines[0]->GetText(), "Best 120");
  EXPECT_FALSE(lines[1]->GetGameObject()->ActiveSelf()) << "kind 2 without a value stays hidden";
  EXPECT_EQ(lines[2]->GetText(), "Score 7");
  // Without any records, even the line hidden a moment ago is shown again, while the texts keep
  // their old values.
  page->ShowValues({});
  for (auto* line : lines) EXPECT_TRUE(line->GetGameObject()->ActiveSelf());
  EXPECT_EQ(lines[0]->GetText(), "Best 120") << "no records: lines shown unchanged";
}

// Passing 1 leaves a panel that is already shown as it is; passing 0 plays the fade even then.
// State 1 stands for shown and 2 for hidden.
TEST_F(PanelTest, TheFadeHonoursItsArgument) {
  auto* go = GameObject::Create("fade");
  auto* root = GameObject::Create("root");
  auto* image = root->AddComponent<engine::ui::Image>();
  auto* panel = go->AddComponent<TweenPanel>();
  // The fade lasts 0.5 seconds, so the steps of 0.6 seconds below take it past its end. The image
  // sits on root, and root is the object that is switched on and off.
  panel->Set(image, image, 0.5f);
  panel->ShowImmediate();
  EXPECT_EQ(panel->State(), 1);
  EXPECT_FLOAT_EQ(image->Color().a, 1);
  engine::Task<> same = panel->ShowAsync(1);
  EXPECT_TRUE(same.IsCompleted()) << "already shown";
  engine::Task<> again = panel->ShowAsync(0);
  EXPECT_FLOAT_EQ(image->Color().a, 0) << "fades in again from 0";
  world.StepSeconds(0.6f);
  EXPECT_TRUE(again.IsCompleted());
  EXPECT_FLOAT_EQ(image->Color().a, 1);

  panel->HideImmediate();
  EXPECT_FALSE(root->ActiveSelf());
  // The panel is already hidden, but 0 plays the fade anyway. That needs the object active until
  // the fade ends and it is switched off again.
  engine::Task<> hide = panel->HideAsync(0);
  EXPECT_TRUE(root->ActiveSelf()) << "shown for the fade";
  world.StepSeconds(0.6f);
  EXPECT_TRUE(hide.IsCompleted());
  EXPECT_FALSE(root->ActiveSelf());
  EXPECT_EQ(panel->State(), 2);
  // Only red, green and blue are taken over. The given alpha of 1 is dropped, because the finished
  // hide has left it at 0.
  panel->SetColor({1, 0, 0, 1});
  EXPECT_FLOAT_EQ(image->Color().r, 1);
  EXPECT_FLOAT_EQ(image->Color().a, 0) << "the alpha stays the fade's";
}

TEST_F(PanelTest, TriggerPanelsCompleteAtOnceAndTheResetPanelResetsFirst) {
  auto* go = GameObject::Create("panel");
  auto* animator = go->AddComponent<engine::Animator>();
  auto* trigger = go->AddComponent<TriggerPanel>();
  trigger->SetAnimator(animator);
  engine::CancellationTokenSource cancelled;
  // Cancelled before the panel is played: a trigger panel awaits nothing, so its task is complete
  // on return even with this token.
  cancelled.Cancel();
  EXPECT_TRUE(trigger->PlayAsync(true, cancelled.Token()).IsCompleted());

  MenuListController* menu = MakeMenu(3);
  auto* reset = go->AddComponent<ResetMenuPanel>();
  reset->SetAnimator(animator);
  reset->SetMenu(menu);
  // Starts away from 0, so that the index read after the call proves that a reset took place.
  menu->SetCurrentIndex(2);
  // No step is made after this call, so both checks see what it does before its first wait: the
  // menu is already reset, and the task is still open.
  engine::Task<> opening = reset->PlayAsync(true, {});
  EXPECT_EQ(menu->CurrentIndex(), 0) << "reset before the animation starts";
  EXPECT_FALSE(opening.IsCompleted()) << "then the animation is awaited";
  EXPECT_EQ(cancelled.Token().IsCancellationRequested(), true);
}

}  // namespace
}  // namespace game
