// The ranking board, its rows and pool, and the two ranking windows over the ranking caches.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/ObjectAssetCache.h"
#include "game/services/ranking/RankingCategory.h"
#include "game/ui/RankingBoardView.h"
#include "game/ui/RankingRows.h"
#include "game/ui/RankingWindows.h"
#include "tests/game/ui/DataViewFixtures.h"

namespace game {
namespace {

using engine::GameObject;
using engine::ui::RectTransform;

// The RectTransform is given at creation, because the helpers and tests below cast the object's
// transform to it without a check. Without a parent the object stays at the root.
GameObject* UiObject(const std::string& name, engine::Transform* parent = nullptr) {
  GameObject* go = GameObject::CreateWithTransform(name, new RectTransform());
  if (parent) go->GetTransform()->SetParent(parent, false);
  return go;
}

// Builds a complete row in code, so these tests do not depend on the layout of the shipped prefab.
// Three of the parts are Text components, so SetParts would accept them in a wrong order: rank,
// name, score, then the icon.
RankingRowView* MakeRow(const std::string& name, engine::Transform* parent = nullptr) {
  GameObject* go = UiObject(name, parent);
  auto* row = go->AddComponent<RankingRowView>();
  auto* rank = UiObject("rank", go->GetTransform())->AddComponent<engine::ui::Text>();
  auto* text = UiObject("name", go->GetTransform())->AddComponent<engine::ui::Text>();
  auto* score = UiObject("score", go->GetTransform())->AddComponent<engine::ui::Text>();
  auto* icon = UiObject("icon", go->GetTransform())->AddComponent<engine::ui::Image>();
  row->SetParts(rank, text, score, icon);
  return row;
}

// Builds a board with a scroll view 400 by 200, a viewport filling it and a content object inside.
// The pages start without a parent; the board moves one under the content when it is shown.
RankingBoardView* MakeBoard(const std::string& name) {
  GameObject* go = UiObject(name);
  auto* board = go->AddComponent<RankingBoardView>();
  auto* score = UiObject("score", go->GetTransform())->AddComponent<engine::ui::Text>();
  GameObject* view = UiObject("scroll", go->GetTransform());
  static_cast<RectTransform*>(view->GetTransform())->SetSizeDelta({400, 200});
  auto* scroll = view->AddComponent<engine::ui::ScrollRect>();
  GameObject* viewport = UiObject("viewport", view->GetTransform());
  auto* vp = static_cast<RectTransform*>(viewport->GetTransform());
  vp->SetAnchorMin({0, 0});
  vp->SetAnchorMax({1, 1});
  // With anchors at opposite corners the size delta is the difference from the parent's size, so
  // zero makes the viewport exactly 400 by 200.
  vp->SetSizeDelta({0, 0});
  GameObject* content = UiObject("content", viewport->GetTransform());
  scroll->SetViewport(vp);
  scroll->SetContent(static_cast<RectTransform*>(content->GetTransform()));
  std::vector<engine::Ref<RankingBoardPage>> pages;
  // Four pages give the valid indexes 0 to 3, one for each category.
  for (int i = 0; i < 4; ++i) pages.emplace_back(UiObject("page" + std::to_string(i))->AddComponent<RankingBoardPage>());
  board->SetParts(score, scroll, content->GetTransform(), pages);
  return board;
}

// Makes a list whose values can be told from the index. Entries(3, 1, "first") gives first0 to
// first2 with ranks 1, 2, 3, scores 1000, 990, 980 and object indexes 0, 1, 2. The object index
// starts again at 0 with the fourth entry, so the object table needs at least three rows.
std::vector<RankingEntry> Entries(int count, int firstRank = 1, const std::string& prefix = "p") {
  std::vector<RankingEntry> entries;
  for (int i = 0; i < count; ++i) entries.emplace_back(prefix + std::to_string(i), firstRank + i, 1000 - i * 10, i % 3);
  return entries;
}

// The name is fixed, so two instances report the same one.
class TestBoard final : public IRankingBoard {
 public:
  std::string BoardName() const override { return "_Test"; }
};

// The ranking manager's cache face over plain caches.
class Caches final : public IRankingCacheView {
 public:
  std::string GetPlayerName() const override { return "Me"; }
  RankingCacheSet<RankingEntryResult>& OwnEntryCaches() override { return own; }
  RankingCacheSet<RankingEntriesResult>& TopEntriesCaches() override { return top; }
  // Walks the categories and stops at the first failed result, top or own. GetOrCreate makes a
  // missing record on the way, so asking about a board that was not fetched adds it to both sets.
  // A category with the status None does not count as failed.
  bool HasNoFailedCategory(const IRankingBoard& board) override {
    for (RankingCategory c : RankingCategoryNames::CycleOrder()) {
      if (IsFailure(top.GetOrCreate(board).Get(c).Status()) || IsFailure(own.GetOrCreate(board).Get(c).Status())) return false;
    }
    return true;
  }
  // Both sets are public, so a test can put results in directly and needs no service or waiting.
  RankingCacheSet<RankingEntryResult> own;
  RankingCacheSet<RankingEntriesResult> top;
};

// Sets up what a row needs to show itself: the loaded object table for icons and a filled row
// pool. The boards find the pool without being handed it, so the host must exist before a board is
// shown.
class RankingViews : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(testing::LoadShippedObjects(world));
    GameObject* hostObject = GameObject::Create("pool host");
    idle = UiObject("idle")->GetTransform();
    hidden = UiObject("hidden")->GetTransform();
    prefab = MakeRow("row prefab");
    // The template itself stays inactive; Rent is what switches a row on.
    prefab->GetGameObject()->SetActive(false);
    host = hostObject->AddComponent<RankingRowPoolHost>();
    host->SetParents(idle, hidden);
    host->Pool().m_prefab = prefab->GetGameObject();
    // The preload adds one row a frame, so 25 frames are enough for twenty. Tests that compare
    // idle counts rely on it being over.
    world.Step(25);
  }
  // Finds the expected sprite the long way, from table index to ID to asset cache, so a test can
  // compare it with what a row shows. The index must lie inside the table.
  engine::Sprite* IconOf(int row) const {
    return ObjectAssetCache::Instance().At(MasterDataStore::ObjectTable().Rows()[static_cast<size_t>(row)]->ID().View()).Sprite();
  }
  static std::string Name(const RankingBoardPage& page, size_t i) { return page.Rows()[i]->NameText()->GetText(); }

  // The fixture does not delete the objects its raw pointers name; they live in this world. As a
  // base class member it also outlasts the members of the derived fixture, among them a loaded
  // asset.
  engine::testing::TestWorld world;
  engine::Transform* idle = nullptr;
  engine::Transform* hidden = nullptr;
  RankingRowView* prefab = nullptr;
  RankingRowPoolHost* host = nullptr;
};

// SetUp ran 25 frames and the count is still 20, so the preload stops by itself. A rented row
// leaves the idle count at once.
TEST_F(RankingViews, ThePoolPreloadsTwentyRowsOnePerFrame) {
  EXPECT_TRUE(host->Preloaded());
  EXPECT_EQ(host->IdleCount(), 20);
  RankingRowView* row = host->Rent();
  EXPECT_TRUE(row->GetGameObject()->ActiveSelf());
  EXPECT_EQ(host->IdleCount(), 19);
}

TEST_F(RankingViews, TheOwnRankIsHighlightedOnlineAndNeverLocally) {
  RankingBoardView* board = MakeBoard("board");
  const std::vector<RankingEntry> entries = Entries(5);
  board->Show(1, &entries, 120, 3);
  const RankingBoardPage& page = *board->Page(1);
  ASSERT_EQ(page.Rows().size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    const RankingRowView& row = *page.Rows()[i];
    // The own row is found by rank and not by name: with rank 3 it is index 2, where "p2" and
    // "980" are wrapped in the highlight and the rank stays a plain "3".
    const bool own = entries[i].Rank == 3;
    EXPECT_EQ(row.NameText()->GetText(), own ? std::string(RankingRowView::Highlight(entries[i].Name)) : entries[i].Name) << i;
    EXPECT_EQ(row.ScoreText()->GetText(), own ? std::string(RankingRowView::Highlight(std::to_string(entries[i].Score)))
                                               : std::to_string(entries[i].Score)) << i;
    EXPECT_EQ(row.RankText()->GetText(), std::to_string(entries[i].Rank)) << "the rank is never highlighted";
    EXPECT_EQ(row.Icon()->GetSprite(), IconOf(entries[i].Extra)) << i;
  }
  EXPECT_EQ(page.Rows()[0]->GetTransform()->Parent(), page.GetTransform());

  // Page 0 gets the same entries and the same own rank, so the page alone decides that nothing is
  // highlighted.
  board->Show(0, &entries, 120, 3);
  for (const auto& row : board->Page(0)->Rows()) EXPECT_EQ(row->NameText()->GetText().find("<color"), std::string::npos);
  EXPECT_EQ(board->ScoreText()->GetText(), "120");
}

TEST_F(RankingViews, PagesAreKeptUntilClearAndEmptyShowsSizeTheContentToNothing) {
  RankingBoardView* board = MakeBoard("board");
  // The lists differ in prefix and in length, which shows for names, row count and content height
  // which of the two was used.
  const std::vector<RankingEntry> first = Entries(3, 1, "first"), second = Entries(6, 1, "second");
  auto* content = board->ScrollView()->Content();
  board->Show(1, &first, 0, 0);
  // A row takes 40 units of height, so three entries give 120, and the six below give 240.
  EXPECT_FLOAT_EQ(content->SizeDelta().y, 120);
  board->Show(1, &second, 0, 0);
  // The page keeps the three rows from its first filling while the height already follows the
  // second list. New entries reach a filled page only after Clear.
  EXPECT_EQ(board->Page(1)->Rows().size(), 3u) << "a filled page is not filled again";
  EXPECT_EQ(Name(*board->Page(1), 0), "first0");
  EXPECT_FLOAT_EQ(content->SizeDelta().y, 240) << "the content follows the entries given";

  board->ScrollView()->SetVerticalNormalizedPosition(0);
  // A null list is accepted and treated as no entries: the page is brought in, but the content has
  // no height.
  board->Show(2, nullptr, 5, 0);
  EXPECT_FLOAT_EQ(content->SizeDelta().y, 0);
  EXPECT_FLOAT_EQ(content->AnchorMin().y, 1);
  EXPECT_EQ(board->Page(2)->GetTransform()->Parent(), content);
  EXPECT_EQ(board->Page(1)->GetTransform()->Parent(), hidden) << "the page shown before is parked";
  EXPECT_EQ(board->CurrentPage(), 2);

  const std::vector<RankingEntry> none;
  // Page 1 was filled earlier, so its three rows come back with it even though the list given now
  // is empty. The zero height comes from the list, not from the rows.
  board->Show(1, &none, 0, 0);
  EXPECT_FLOAT_EQ(content->SizeDelta().y, 0);
  EXPECT_EQ(board->Page(1)->Rows().size(), 3u) << "an empty list still brings the earlier rows in";
  EXPECT_EQ(board->Page(1)->GetTransform()->Parent(), content);

  // Page 1 is the one page holding rows at this point, so Clear gives back exactly three, and the
  // second Clear adds none.
  const int idleBefore = host->IdleCount();
  board->Clear();
  EXPECT_EQ(host->IdleCount(), idleBefore + 3);
  EXPECT_FALSE(board->Page(1)->Filled());
  board->Clear();  // nothing shown: nothing to do
  EXPECT_EQ(host->IdleCount(), idleBefore + 3);
  // Clear also took away the page's filled mark, so this Show takes its names from the second
  // list.
  board->Show(1, &second, 0, 0);
  EXPECT_EQ(Name(*board->Page(1), 0), "second0");
  // Index 4 is the first one past the four pages.
  EXPECT_THROW(board->Show(4, &second, 0, 0), engine::ArgumentOutOfRangeException);
}

TEST_F(RankingViews, NamesShowAsWrittenAndScoresAreClamped) {
  RankingRowView* row = MakeRow("row");
  // The name carries a colour tag and also a stray closing noparse tag, which could end a
  // protected stretch of text too early.
  const std::string name = "<color=red>Boss</color></noparse>";
  // For a row that is not the player's own, rich text is switched off and the name is stored
  // unchanged. The score 1234567 is cut to 999999.
  row->Set(name, 2, 1234567, false, 0);
  EXPECT_EQ(row->NameText()->GetText(), name);
  EXPECT_FALSE(row->NameText()->RichText());
  EXPECT_EQ(row->ScoreText()->GetText(), "999999");
  // The highlight needs rich text for its colour, so here the name must be kept from being read as
  // markup in another way. The score -5 is raised to 0 before it is wrapped.
  row->Set(name, 2, -5, true, 0);
  EXPECT_TRUE(row->NameText()->RichText());
  EXPECT_EQ(row->ScoreText()->GetText(), RankingRowView::Highlight("0"));
  world.Step();
  // The character list belongs to the built mesh, so the mesh is brought up to date before it is
  // read.
  row->NameText()->ForceMeshUpdate();
  std::string shown;
  // The cast to char loses nothing here, because the name is plain ASCII.
  for (const auto& c : row->NameText()->TextInfo().characters) shown.push_back(static_cast<char>(c.codePoint));
  EXPECT_EQ(shown, name) << "the highlighted name keeps its markup as text";
}

TEST_F(RankingViews, ARowOutsideTheTableKeepsItsIconAndAReturnedRowDropsIt) {
  RankingRowView* row = host->Rent();
  row->Set("a", 1, 10, false, 2);
  EXPECT_EQ(row->Icon()->GetSprite(), IconOf(2));
  // Leaves just the warnings of the three calls below in the count.
  world.ClearLogs();
  // Count() is the first index past the end of the table. With 100000 and -1 this makes three bad
  // indexes, which together log a single warning.
  row->Set("b", 2, 20, false, MasterDataStore::ObjectTable().Count());
  row->Set("c", 3, 30, false, 100000);
  row->Set("d", 4, 40, false, -1);
  // A bad index leaves the current icon alone, so a row that is still rented keeps the sprite of
  // index 2 while its texts move on to "d".
  EXPECT_EQ(row->Icon()->GetSprite(), IconOf(2)) << "no new icon, the texts still set";
  EXPECT_EQ(row->NameText()->GetText(), "d");
  EXPECT_EQ(world.CountLogs(engine::LogType::Warning), 1) << "warned once";

  // Return puts the row back to a blank state: inactive, under the idle parent, without sprite or
  // texts. The next user may have no icon of its own to cover an old one.
  host->Return(row);
  EXPECT_FALSE(row->GetGameObject()->ActiveSelf());
  EXPECT_EQ(row->GetTransform()->Parent(), idle);
  EXPECT_EQ(row->Icon()->GetSprite(), nullptr);
  EXPECT_FALSE(row->Icon()->IsEnabled()) << "a row without an icon draws none";
  EXPECT_EQ(row->NameText()->GetText(), "");
  // Rented again for an entry without an object, it shows nothing of the earlier entry.
  RankingRowView* again = nullptr;
  // The order in which the pool hands out rows is not assumed. Twenty rows are idle after the
  // return, so 21 tries are enough to meet this one again.
  for (int i = 0; i < 21 && again != row; ++i) again = host->Rent();
  ASSERT_EQ(again, row);
  // The same bad index as before, but now there is no earlier icon to keep, so the sprite stays
  // null while the score is set.
  again->Set("e", 5, 50, false, -1);
  EXPECT_EQ(again->Icon()->GetSprite(), nullptr);
  EXPECT_EQ(again->ScoreText()->GetText(), "50");
}

TEST_F(RankingViews, TheShippedRowEllipsisesALongName) {
  GameObject* page = UiObject("page");
  // A fixed width of 560 for the row's parent, so whether the long name fits does not depend on
  // the screen.
  static_cast<RectTransform*>(page->GetTransform())->SetSizeDelta({560, 400});
  GameObject* made = engine::Instantiate(engine::AssetDatabase::Acquire<GameObject>("prefabs/ui/RankingRow").Get(), page->GetTransform());
  auto* row = made->GetComponent<RankingRowView>();
  ASSERT_NE(row, nullptr);
  row->Set("A very long player name that cannot fit beside the score", 12, 3456, false, 0);
  world.Step();
  row->NameText()->ForceMeshUpdate();
  const auto& shown = row->NameText()->TextInfo().characters;
  ASSERT_FALSE(shown.empty());
  // U+2026 is the single ellipsis character. As the last one shown, it proves that the name was
  // cut and not wrapped or left to run over.
  EXPECT_EQ(shown.back().codePoint, 0x2026u);
  EXPECT_EQ(row->Icon()->GetSprite(), IconOf(0));
  EXPECT_TRUE(row->Icon()->IsEnabled());
}

// Adds what the windows share: tabs, a content object and result caches. A test puts results into
// the caches, turns them into a view value with FromRecord and gives that to the window, so the
// cache entries must be set before the value is made.
class RankingWindows : public RankingViews {
 protected:
  void SetUp() override {
    RankingViews::SetUp();
    // An ASSERT in the base SetUp returns from that function alone. Without this check the tabs
    // would be built on a half-made fixture.
    if (HasFatalFailure()) return;
    GameObject* tabRoot = UiObject("tabs");
    tabs = tabRoot->AddComponent<RankingCategoryTabs>();
    std::vector<engine::Ref<engine::Component>> list;
    // The tabs sit one level down, in a frame each, and the list holds the inner objects. The
    // tests look at the frames, which are what is switched on and off, so GetChild(1) is the frame
    // for category 1.
    for (int i = 0; i < 4; ++i) {
      GameObject* frame = UiObject("frame" + std::to_string(i), tabRoot->GetTransform());
      list.emplace_back(UiObject("tab" + std::to_string(i), frame->GetTransform())->GetTransform());
    }
    tabs->SetTabs(list);
    content = UiObject("content");
  }
  // The row is a child of the own-entry view, so switching the view off hides the row with it.
  RankingOwnEntryView* MakeOwn(const std::string& name) {
    auto* own = UiObject(name)->AddComponent<RankingOwnEntryView>();
    own->SetRow(MakeRow(name + " row", own->GetTransform()));
    return own;
  }
  // Wires any window type that offers these setters. The tabs and the content belong to the
  // fixture and are handed to each window made, so a test should make one window at a time.
  template <class T>
  T* MakeWindow() {
    GameObject* go = UiObject("window");
    auto* window = go->AddComponent<T>();
    auto* animator = go->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(controller.Get());
    window->SetAnimator(animator);
    window->SetMenu(UiObject("menu", go->GetTransform())->AddComponent<MenuListController>());
    window->SetParts(tabs, MakeBoard("board"), MakeOwn("own"), content);
    return window;
  }

  // Loaded when the fixture is constructed, which is after the world in the base class exists and
  // before SetUp runs. The reference is held for as long as the fixture lives.
  engine::Ref<engine::AnimatorController> controller = engine::AssetDatabase::Load<engine::AnimatorController>("animation/ShowHide");
  RankingCategoryTabs* tabs = nullptr;
  GameObject* content = nullptr;
  TestBoard testBoard;
  Caches caches;
};

TEST_F(RankingWindows, ATimedOutCategoryHidesTheContentButEveryCategoryStillShows) {
  auto& top = caches.top.GetOrCreate(testBoard);
  auto& own = caches.own.GetOrCreate(testBoard);
  top.Set(1, RankingEntriesResult::Success(Entries(4)));
  // Rank 2 matches the second entry of the top list, "p1" with 990 points, so the board highlights
  // that row.
  own.Set(1, RankingEntryResult::Success(RankingEntry("Me", 2, 990, 1)));
  // The view shown first is category 1, which succeeded. The failure in category 2 is still enough
  // to hide the content, although the page behind it is filled.
  top.Set(2, RankingEntriesResult::TimedOut());
  own.Set(2, RankingEntryResult::TimedOut());
  auto* window = MakeWindow<RankingBoardPanel>();

  window->SetValue(RankingEntryView::FromRecord(testBoard, caches, 1));
  EXPECT_FALSE(content->ActiveSelf()) << "one failed category makes the whole board not valid";
  EXPECT_TRUE(tabs->GetTransform()->GetChild(1)->GetGameObject()->ActiveSelf());
  EXPECT_EQ(window->Board()->Page(1)->Rows().size(), 4u);
  EXPECT_EQ(window->Board()->Page(1)->Rows()[1]->NameText()->GetText(), RankingRowView::Highlight("p1"));
  EXPECT_EQ(window->OwnEntry()->Row()->NameText()->GetText(), "Me");
  EXPECT_EQ(window->OwnEntry()->Row()->ScoreText()->GetText(), "990");

  // With nothing fetched for the category the page is empty and the own row falls back to a
  // default entry with rank 0, score 0 and object index 0, so it still has an icon.
  window->SetValue(RankingEntryView::FromRecord(testBoard, caches, 2));
  EXPECT_TRUE(window->Board()->Page(2)->Rows().empty());
  EXPECT_FLOAT_EQ(window->Board()->ScrollView()->Content()->SizeDelta().y, 0);
  const RankingRowView& ownRow = *window->OwnEntry()->Row();
  EXPECT_EQ(ownRow.RankText()->GetText(), "0");
  EXPECT_EQ(ownRow.ScoreText()->GetText(), "0");
  EXPECT_EQ(ownRow.Icon()->GetSprite(), IconOf(0)) << "the default entry shows the first object";
  EXPECT_FALSE(tabs->GetTransform()->GetChild(1)->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(tabs->GetTransform()->GetChild(2)->GetGameObject()->ActiveSelf());
  EXPECT_EQ(window->Board()->Page(1)->Rows().size(), 4u) << "the category fetched before keeps its rows";

  window->SetValue(RankingEntryView::FromRecord(testBoard, caches, 0));
  EXPECT_FALSE(window->OwnEntry()->GetGameObject()->ActiveSelf()) << "no own row for the local ranking";

  // None means no result yet and is not a failure. With the timeouts gone no category counts as
  // failed, and the content comes back.
  top.Set(2, RankingEntriesResult::None());
  own.Set(2, RankingEntryResult::None());
  // The given score 4321 replaces the one in the board's own score text; the own row goes on
  // reading 990 from its cache.
  window->SetValue(RankingEntryView::FromRecordWithScore(testBoard, caches, 1, 4321));
  EXPECT_TRUE(content->ActiveSelf());
  EXPECT_EQ(window->Board()->ScoreText()->GetText(), "4321");
  EXPECT_EQ(window->OwnEntry()->Row()->ScoreText()->GetText(), "990") << "the single window's own row keeps the own score";
}

TEST_F(RankingWindows, ClosingEmptiesTheBoardUntilTheNextValue) {
  caches.top.GetOrCreate(testBoard).Set(1, RankingEntriesResult::Success(Entries(3)));
  auto* window = MakeWindow<RankingBoardPanel>();
  window->SetValue(RankingEntryView::FromRecord(testBoard, caches, 1));
  // Taken while the page holds its three rows, so the count after closing must be exactly three
  // higher.
  const int idleBefore = host->IdleCount();
  engine::Task<> close = window->PlayAsync(false, {});
  ASSERT_TRUE(world.StepUntil([&] { return close.IsCompleted(); }, 120));
  close.GetResult();
  EXPECT_TRUE(window->Board()->Page(1)->Rows().empty());
  EXPECT_EQ(host->IdleCount(), idleBefore + 3);
  // Opening again does not bring the rows back, even though the caches still hold them. The caller
  // has to set a value before the board shows entries again.
  engine::Task<> open = window->PlayAsync(true, {});
  ASSERT_TRUE(world.StepUntil([&] { return open.IsCompleted(); }, 120));
  open.GetResult();
  EXPECT_TRUE(window->Board()->Page(1)->Rows().empty());
}

TEST_F(RankingWindows, TheDualWindowFillsAndScrollsBothBoards) {
  // Both boards together need 60 rows, more than the twenty preloaded, so the pool has to make
  // more when it runs out. Thirty rows at 40 units are 1200 high in a 200 viewport, which leaves
  // room to scroll.
  caches.top.GetOrCreate(testBoard).Set(1, RankingEntriesResult::Success(Entries(30)));
  TestBoard other;
  caches.top.GetOrCreate(other).Set(1, RankingEntriesResult::Success(Entries(30, 1, "q")));
  caches.own.GetOrCreate(other).Set(1, RankingEntryResult::Success(RankingEntry("Me", 5, 700, 0)));
  auto* window = MakeWindow<DualRankingBoardPanel>();
  window->SetSecond(MakeBoard("second"), MakeOwn("second own"));
  // The second own entry is cached with 700 and shown with 650, so the check below tells which of
  // the two the row uses.
  window->SetValue(RankingEntryViewPair(RankingEntryView::FromRecord(testBoard, caches, 1),
                                        RankingEntryView::FromRecordWithScore(other, caches, 1, 650)));
  EXPECT_TRUE(content->ActiveSelf());
  EXPECT_EQ(window->SecondBoard()->Page(1)->Rows().size(), 30u);
  EXPECT_EQ(window->SecondOwnEntry()->Row()->ScoreText()->GetText(), "650") << "the dual window's own rows show the shown score";
  world.Step();
  // The position is 1 at the top and falls towards 0 further down, so a downward scroll must bring
  // it below 1. Both boards have the same viewport and content height, so one scroll has to leave
  // them at the same position.
  window->Scroll({0, -1});
  const float a = window->Board()->ScrollView()->VerticalNormalizedPosition();
  const float b = window->SecondBoard()->ScrollView()->VerticalNormalizedPosition();
  EXPECT_LT(a, 1.0f);
  EXPECT_FLOAT_EQ(a, b);
}

}  // namespace
}  // namespace game
