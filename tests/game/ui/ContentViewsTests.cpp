// The main menu's picture panel, the dual menu view, the movie panel and the splash's image sequence.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/ui/RectTransform.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/ObjectAssetCache.h"
#include "game/services/save/SaveManager.h"
#include "game/ui/ContentViews.h"
#include "game/ui/LocalizedLabel.h"
#include "game/ui/PlatformTextTables.h"
#include "game/ui/RankingWindows.h"
#include "game/ui/ScreenViewExtensions.h"
#include "tests/game/ui/DataViewFixtures.h"

namespace game {
namespace {

using engine::GameObject;

// Loads the shipped object table with its assets and then the save into a fresh world, and gives
// the tests builders for images and menus. A sprite can be reached by row number in two ways:
// `Icon` reads the object cache, while `Picture` acquires the asset by its key, the way a panel
// names it. Tests start a task, drive it with `Run`, and then call `GetResult` so that a failure
// inside the task surfaces.
class ContentViews : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal assert only leaves the helper it stands in, so the wrapper is needed to end `SetUp`
    // as well when the data does not load.
    ASSERT_NO_FATAL_FAILURE(testing::LoadShippedObjects(world));
    ASSERT_NO_FATAL_FAILURE(testing::LoadSave(world));
  }
  // The number is used as an index with no range check, so callers must pass an existing row.
  static const ObjectMaster& Row(int i) { return *MasterDataStore::ObjectTable().Rows()[static_cast<size_t>(i)]; }
  static std::string SpriteKey(int i) { return std::string(Row(i).spriteKey().View()); }
  static engine::Sprite* Icon(int i) { return ObjectAssetCache::Instance().At(Row(i).ID().View()).Sprite(); }
  // The sprite a picture key loads (the panel holds its load, so the asset is the cached one).
  static engine::Sprite* Picture(int i) { return engine::AssetDatabase::Acquire<engine::Sprite>(SpriteKey(i)).Get(); }
  static engine::ui::Image* MakeImage(const std::string& name, engine::Transform* parent = nullptr) {
    GameObject* go = GameObject::CreateWithTransform(name, new engine::ui::RectTransform());
    if (parent) go->GetTransform()->SetParent(parent, false);
    return go->AddComponent<engine::ui::Image>();
  }
  // The entries are separate root objects, not children of the list; the list knows them only
  // through `SetItems`, in order, so their indices run from 0 to `items` - 1.
  static MenuListController* MakeMenu(const std::string& name, int items) {
    auto* list = GameObject::Create(name)->AddComponent<MenuListController>();
    std::vector<engine::Ref<MenuItem>> entries;
    for (int i = 0; i < items; ++i) entries.emplace_back(GameObject::Create(name + " item")->AddComponent<ButtonMenuItem>());
    list->SetItems(entries);
    return list;
  }
  // Steps the world until the task completes, and fails the test if the limit of 120 is reached
  // first. A task that ended in an exception also counts as completed, so callers still have to
  // ask for its result.
  template <class T>
  void Run(engine::Task<T>& task) {
    ASSERT_TRUE(world.StepUntil([&] { return task.IsCompleted(); }, 120));
  }

  engine::testing::TestWorld world;
};

TEST_F(ContentViews, PicturesLoadByNumberOnceEach) {
  auto* panel = GameObject::Create("main menu")->AddComponent<AddressableContentPanel>();
  panel->SetImage(MakeImage("picture"));
  GameObject* marks[3] = {GameObject::Create("a"), GameObject::Create("b"), GameObject::Create("c")};
  // The marks start inactive, so finding them active later proves that a load switched them on.
  for (GameObject* mark : marks) mark->SetActive(false);
  panel->SetMarks(marks[0], marks[1], marks[2]);
  panel->SetPictures(SpriteKey(0), SpriteKey(1), SpriteKey(2));
  // `n` is the number given to `LoadAsync`, and `picture` is the position, from 0 to 2, of the
  // expected key in `SetPictures`.
  struct Case {
    int n;
    int picture;
  };
  // The number is not a plain index: 0 gives the first picture, 2 and 3 give the second, and 1
  // gives the third. The out-of-range values -4 and 7 also end at the third instead of failing.
  // Pictures 1 and 2 come up more than once, so repeated loads are covered too.
  for (const Case c : {Case{1, 2}, Case{2, 1}, Case{3, 1}, Case{0, 0}, Case{-4, 2}, Case{7, 2}}) {
    engine::Task<> load = panel->LoadAsync(c.n);
    Run(load);
    load.GetResult();
    EXPECT_EQ(panel->Image()->GetSprite(), Picture(c.picture)) << c.n;
  }
  // The first load activated each mark; a later load of the same picture leaves its mark alone.
  for (GameObject* mark : marks) EXPECT_TRUE(mark->ActiveSelf());
  // Switching the mark off by hand makes a second activation visible. The last case left picture 2
  // on the image, so the repeated load still has to change the sprite back to picture 0.
  marks[0]->SetActive(false);
  engine::Task<> again = panel->LoadAsync(0);
  Run(again);
  again.GetResult();
  EXPECT_FALSE(marks[0]->ActiveSelf());
  EXPECT_EQ(panel->Image()->GetSprite(), Picture(0));
  panel->ReleasePictures();
  panel->ReleasePictures();  // each held load is released once
}

TEST_F(ContentViews, AFailedPictureLoadReachesTheCallerAndLeavesTheImage) {
  auto* panel = GameObject::Create("main menu")->AddComponent<AddressableContentPanel>();
  panel->SetImage(MakeImage("picture"));
  // The key that cannot load stands in the first slot, the one that number 0 picks; the other two
  // are real.
  panel->SetPictures("ui/menu/no-such-picture", SpriteKey(1), SpriteKey(2));
  // A good load comes first so that the image holds a known sprite, picture 1, which the failed
  // load must not replace or clear.
  engine::Task<> fine = panel->LoadAsync(2);
  Run(fine);
  fine.GetResult();
  engine::Task<> load = panel->LoadAsync(0);
  Run(load);
  EXPECT_ANY_THROW(load.GetResult());
  EXPECT_EQ(panel->Image()->GetSprite(), Picture(1));
}

// Builds a view with a three-entry list, a two-entry list, four icons under one root and an
// inactive extra object. `SetUp` does not step the world, so the view's `Start` is still to come
// and a test can change the saved lineup or the icons first. After `Start`, `SetValue` has to
// choose a list before commands can reach one.
class DualMenu : public ContentViews {
 protected:
  void SetUp() override {
    ContentViews::SetUp();
    // A fatal failure in the base `SetUp` returns only from that function; without this check the
    // view would be built on data that never loaded.
    if (HasFatalFailure()) return;
    GameObject* go = GameObject::Create("info view");
    view = go->AddComponent<DualMenuView>();
    a = MakeMenu("a", 3);
    b = MakeMenu("b", 2);
    iconRoot = GameObject::CreateWithTransform("icons", new engine::ui::RectTransform());
    for (int i = 0; i < 4; ++i) MakeImage("icon" + std::to_string(i), iconRoot->GetTransform());
    extra = GameObject::Create("extra");
    extra->SetActive(false);
    view->SetParts(go->AddComponent<engine::Animator>(), a, b, iconRoot, nullptr, extra);
  }
  // These point at objects created in `SetUp`, and the tests use them to look at the view's parts
  // from outside.
  DualMenuView* view = nullptr;
  MenuListController* a = nullptr;
  MenuListController* b = nullptr;
  GameObject* iconRoot = nullptr;
  GameObject* extra = nullptr;
};

TEST_F(DualMenu, StartFillsTheLineupIconsAndAnOddEntryLeavesItsIcon) {
  SaveManager::Instance().SetLineupEntry(0, 2);
  SaveManager::Instance().SetLineupEntry(1, 100000);  // outside input: no such row
  // Switched off before `Start` gathers the icons, so three of the four are left.
  iconRoot->GetTransform()->GetChild(3)->GetGameObject()->SetActive(false);
  // Clearing here means that the single warning counted below comes from `Start` meeting the bad
  // lineup entry, not from loading.
  world.ClearLogs();
  world.Step();  // Start
  ASSERT_EQ(view->Icons().size(), 3u) << "inactive icons are left out";
  EXPECT_EQ(view->Icons()[0]->GetSprite(), Icon(2));
  EXPECT_EQ(view->Icons()[1]->GetSprite(), nullptr);
  // The test does not set entry 2, so the expected row is read back from the save instead of being
  // written down here.
  int third = -1;
  ASSERT_TRUE(SaveManager::Instance().TryGetLineupEntry(2, third));
  EXPECT_EQ(view->Icons()[2]->GetSprite(), Icon(third));
  EXPECT_EQ(world.CountLogs(engine::LogType::Warning), 1);
  // `Start` attaches no submit handler; the count goes to 1 only after `AttachHandler`, as the
  // next test shows.
  EXPECT_EQ(a->EntryPairCount(), 0);
}

TEST_F(DualMenu, TheFlagChoosesTheListThatCommandsReach) {
  world.Step();
  // `Start` alone selects no list, so a command sent before the first `SetValue` throws.
  EXPECT_THROW(view->Execute(ViewCommand::Select(1)), engine::NullReferenceException);
  // False chooses `b` and true chooses `a`; the object of the list not chosen is switched off.
  view->SetValue(DualMenuFlagValue{false});
  EXPECT_TRUE(b->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(a->GetGameObject()->ActiveSelf());
  engine::Task<> open = view->PlayAsync(true, {});
  EXPECT_TRUE(extra->ActiveSelf()) << "the second list shows the extra object";
  Run(open);
  view->Execute(ViewCommand::Select(1));
  EXPECT_EQ(b->CurrentIndex(), 1);
  EXPECT_EQ(a->CurrentIndex(), 0) << "only the active list selects";
  // Closing has two effects checked below: the selection goes from 1 back to 0, and the extra
  // object that opening showed is hidden again.
  engine::Task<> close = view->PlayAsync(false, {});
  Run(close);
  EXPECT_EQ(b->CurrentIndex(), 0) << "closing resets the active list";
  EXPECT_FALSE(extra->ActiveSelf());

  view->SetValue(DualMenuFlagValue{true});
  EXPECT_TRUE(a->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(b->GetGameObject()->ActiveSelf());
  // The extra object is inactive from the earlier close, so it stays hidden as long as opening
  // with the first list does not touch it.
  engine::Task<> reopen = view->PlayAsync(true, {});
  Run(reopen);
  EXPECT_FALSE(extra->ActiveSelf()) << "the first list leaves the extra object as it is";
  int submitted = 0;
  // The handler goes to both lists, whichever is chosen. `b` is switched off at this point, yet
  // its entry still raises the count, giving 2.
  view->AttachHandler([&](MenuItem*) { ++submitted; });
  EXPECT_EQ(a->EntryPairCount(), 1);
  EXPECT_EQ(b->EntryPairCount(), 1);
  a->At(0).HandleSubmitEvent();  // a click on either list's entry reaches the handler
  b->At(0).HandleSubmitEvent();
  EXPECT_EQ(submitted, 2);
}

// With three sprites the index goes 0, 1, 2 while `Next` returns true. The next two calls return
// false but still raise the index to 3 and 4, and the image keeps the last sprite. `Index` can
// therefore lie past the list, and `Reset` brings both back to the start.
TEST_F(ContentViews, TheImageSequenceStepsPastItsEnd) {
  GameObject* go = GameObject::Create("splash");
  // Kept inactive during set-up, because waking already shows the first sprite and needs the parts
  // in place.
  go->SetActive(false);
  auto* view = go->AddComponent<ImageSequenceView>();
  view->SetParts(go->AddComponent<engine::Animator>(), MakeImage("logo"), {Icon(0), Icon(1), Icon(2)});
  go->SetActive(true);  // wakes: the first sprite
  EXPECT_EQ(view->Image()->GetSprite(), Icon(0));
  EXPECT_TRUE(view->Next());
  EXPECT_TRUE(view->Next());
  EXPECT_EQ(view->Image()->GetSprite(), Icon(2));
  EXPECT_FALSE(view->Next());
  EXPECT_FALSE(view->Next());
  EXPECT_EQ(view->Index(), 4);
  EXPECT_EQ(view->Image()->GetSprite(), Icon(2));
  view->Reset();
  EXPECT_EQ(view->Index(), 0);
  EXPECT_EQ(view->Image()->GetSprite(), Icon(0));
}

TEST_F(ContentViews, TheMoviePanelPlaysUntilItsDirectorStops) {
  GameObject* go = GameObject::Create("movie");
  auto* panel = go->AddComponent<TimelineVideoPanel>();
  GameObject* root = GameObject::Create("root");
  auto* director = GameObject::Create("director")->AddComponent<engine::PlayableDirector>();
  // With play on awake off, the panel's playing state below can only come from `PlayDirector`.
  director->SetPlayOnAwake(false);
  // The director is handed a raw pointer, so this reference is held for the whole test.
  const engine::Ref<engine::TimelineAsset> timeline = engine::TimelineAsset::FromJson(R"({"tracks": []})");
  director->SetPlayableAsset(timeline.Get());
  panel->SetParts(root, {engine::Ref<engine::PlayableDirector>(director)}, go->AddComponent<engine::VideoPlayer>());
  // Closing needs no animation: the task is complete on return and the root is already hidden.
  engine::Task<> close = panel->PlayAsync(false, {});
  EXPECT_TRUE(close.IsCompleted());
  EXPECT_FALSE(root->ActiveSelf());
  panel->PlayDirector(0);
  EXPECT_TRUE(panel->IsPlaying());
  // The director is stopped directly and not through the panel, so `IsPlaying` has to follow the
  // director's own state.
  director->Stop();
  EXPECT_FALSE(panel->IsPlaying());
  // The list holds one director, so index 1 is the first one out of range.
  EXPECT_THROW(panel->PlayDirector(1), engine::ArgumentOutOfRangeException);
}

TEST_F(ContentViews, TheShippedViewsLoadWithTheirParts) {
  // Loads a view by key and returns its game object. It asks for a plain `Transform` so that one
  // helper serves every view, and the caller then looks for the component it expects. The check is
  // an `EXPECT` because a fatal assert cannot be used in a function that returns a value;
  // `GetResult` then throws if the load failed.
  const auto load = [&](const std::string& key) -> GameObject* {
    engine::Task<LoadedView<engine::Transform>> view = ScreenViewExtensions::LoadViewAsync<engine::Transform>(key, {});
    EXPECT_TRUE(world.StepUntil([&] { return view.IsCompleted(); }, 60)) << key;
    return view.GetResult().Handle.Result();
  };
  auto* menu = load(PlatformTextTables::FrontEnd().MainMenuViewKey)->GetComponent<AddressableContentPanel>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->MenuList()->Count(), 5);
  // By the number mapping, 0, 2 and 1 pick the first, second and third picture, so each shipped
  // key is loaded once.
  for (int n : {0, 2, 1}) {
    engine::Task<> picture = menu->LoadAsync(n);
    Run(picture);
    picture.GetResult();
    EXPECT_NE(menu->Image()->GetSprite(), nullptr) << n;
  }
  auto* splash = load(PlatformTextTables::FrontEnd().SplashViewKey)->GetComponent<ImageSequenceView>();
  ASSERT_NE(splash, nullptr);
  // True twice and then false means that the shipped sequence has exactly three sprites.
  EXPECT_TRUE(splash->Next());
  EXPECT_TRUE(splash->Next());
  EXPECT_FALSE(splash->Next());
  auto* movie = load(PlatformTextTables::FrontEnd().MovieViewKey)->GetComponent<TimelineVideoPanel>();
  ASSERT_NE(movie, nullptr);
  ASSERT_NE(movie->Player(), nullptr);
  // The third key is the first one under the `handheld/` prefix, so both layouts of that view must
  // meet the same expectations.
  for (const std::string& key : {PlatformTextTables::ModeA().ModeAStartViewKey, PlatformTextTables::ModeB().ModeBSessionUiKey,
                                 "handheld/" + PlatformTextTables::ModeA().ModeAStartViewKey}) {
    auto* dual = load(key)->GetComponent<DualMenuView>();
    ASSERT_NE(dual, nullptr) << key;
    // The icon list is filled in `Start`, which needs a step after loading.
    world.Step();
    EXPECT_EQ(dual->Icons().size(), 11u) << key;
    ASSERT_NE(dual->BackEntry(), nullptr) << key;
    // The back entry has to be the first item of the second list, so it is what a reset selection
    // falls on.
    EXPECT_EQ(dual->MenuB()->IndexOf(dual->BackEntry()), 0);
  }
  for (const std::string& key : {PlatformTextTables::ModeA().ModeARankingBoardViewKey, PlatformTextTables::ModeB().ModeBRankingBoardViewKey}) {
    auto* window = load(key)->GetComponent<RankingBoardPanel>();
    ASSERT_NE(window, nullptr) << key;
    EXPECT_EQ(window->Board()->PageCount(), 4);
    // The handlers do nothing; the call is here to show that the window's parts can be wired
    // without an exception or a logged error.
    window->SetHandlers([](MenuItem*) {}, [](MenuItem*) {});
  }
  for (const std::string& key : {PlatformTextTables::FrontEnd().RankingViewKey, PlatformTextTables::FrontEnd().RankingViewAltKey}) {
    auto* window = load(key)->GetComponent<DualRankingBoardPanel>();
    ASSERT_NE(window, nullptr) << key;
    EXPECT_NE(window->SecondBoard(), nullptr);
    EXPECT_NE(window->SecondOwnEntry(), nullptr);
  }
  // The logs are not cleared in this test, so an error logged while any of the views above loaded
  // fails it here.
  EXPECT_EQ(world.CountLogs(engine::LogType::Error) + world.CountLogs(engine::LogType::Exception), 0);
}

TEST_F(ContentViews, EveryLabelOfTheShippedViewsIsTranslatedIntoEveryLanguage) {
  using engine::LocalizationSettings;
  ASSERT_EQ(LocalizationSettings::AvailableLocales().size(), 11u);
  const std::string keys[] = {PlatformTextTables::FrontEnd().MainMenuViewKey, PlatformTextTables::FrontEnd().MovieViewKey,
                              PlatformTextTables::FrontEnd().RankingViewKey, PlatformTextTables::ModeA().ModeARankingBoardViewKey,
                              PlatformTextTables::ModeA().ModeAStartViewKey, PlatformTextTables::ModeB().ModeBStartViewKey,
                              "handheld/" + PlatformTextTables::ModeB().ModeBStartViewKey};
  int labels = 0;
  for (const std::string& key : keys) {
    // The prefab is inspected as an asset and never instantiated, so no view code has to run for
    // its labels to be checked.
    GameObject* prefab = engine::AssetDatabase::Acquire<GameObject>(key).Get();
    ASSERT_NE(prefab, nullptr) << key;
    for (LocalizedLabel* label : prefab->GetComponentsInChildren<LocalizedLabel>(true)) {
      ++labels;
      const LocalizedStringRef& ref = label->Reference();
      for (const engine::Locale& locale : LocalizationSettings::AvailableLocales()) {
        // A missing entry gives no value and an untranslated one may give an empty string; both
        // fail, and the message names the view, the entry and the language.
        const std::optional<std::string> text = LocalizationSettings::FindEntry(ref.m_table, ref.m_entry, locale.Code);
        EXPECT_TRUE(text && !text->empty()) << key << ": " << ref.m_entry << " in " << locale.Code;
      }
    }
  }
  // Without a lower bound the test would pass with nothing checked if the prefabs lost their
  // labels or the search found none.
  EXPECT_GT(labels, 30);
}

}  // namespace
}  // namespace game
