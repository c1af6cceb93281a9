// List views, the interaction registry and loading views by key.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Exceptions.h"
#include "engine/testing/TestWorld.h"
#include "game/framework/ObservableFlag.h"
#include "game/ui/InteractionRegistry.h"
#include "game/ui/MenuListView.h"
#include "game/ui/ScreenViewExtensions.h"
#include "game/ui/ViewInterfaces.h"

namespace game {
namespace {

using engine::GameObject;

// Counts the calls a view passes on to its items. Select also runs the base method, so the probe
// really becomes the current entry, while Submit and ChangeValue are replaced altogether and only
// record. Of a value change just y is kept.
class Probe : public MenuItem {
 public:
  void Select() override {
    ++selects;
    MenuItem::Select();
  }
  void ChangeValue(int, int y) override { lastChange = y; }
  bool Submit() override {
    ++submits;
    return true;
  }
  int selects = 0, submits = 0, lastChange = 0;
};

// A view that records its opening and closing.
class RecordingView : public MenuListView {
 public:
  // The entry is written before the base animation is awaited, so the log shows the order in which
  // views start to open or close, not the order in which they finish.
  engine::Task<> PlayAsync(bool open, engine::CancellationToken token) override {
    log->push_back(GetGameObject()->Name() + (open ? " open" : " close"));
    co_await MenuListView::PlayAsync(open, token);
  }
  void PlayCue(const std::string& cue) override { cues.push_back(cue); }
  // Null until a test sets it, and PlayAsync uses it unchecked, so it must be set before the view
  // is played. Several views may share one log to compare their order.
  std::vector<std::string>* log = nullptr;
  std::vector<std::string> cues;
};

// Puts the view and its list on the same object, so switching off the list's object hides the view
// too. Items are added as rows, and the optional vector receives them in row order.
template <class TView = MenuListView>
TView* MakeView(const std::string& name, int items, std::vector<Probe*>* probes = nullptr) {
  auto* go = GameObject::Create(name);
  auto* view = go->AddComponent<TView>();
  auto* list = go->AddComponent<ObjectListPanel>();
  view->SetList(list);
  for (int i = 0; i < items; ++i) {
    auto* item = GameObject::Create(name + "-item")->AddComponent<Probe>();
    view->AddRowItem(item);
    if (probes) probes->push_back(item);
  }
  return view;
}

class MenuListViewTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
};

// Follows one view through its phases: silent before the flag is heard, silent again while opening
// reselects the current item, and with a cue for each selection after that.
TEST_F(MenuListViewTest, CuesWaitForTheFlagAndSkipTheReselectAfterOpening) {
  std::vector<Probe*> probes;
  auto* view = MakeView<RecordingView>("view", 3, &probes);
  std::vector<std::string> opened;
  view->log = &opened;
  const auto Cues = [&] { return static_cast<int>(view->cues.size()); };
  view->Execute(ViewCommand::Select(1));
  EXPECT_EQ(Cues(), 0) << "initial phase";
  EXPECT_EQ(probes[1]->selects, 1);
  // The flag is never handed to the view. This subscription is what lets the view hear the value
  // set below, and hearing it ends the initial phase.
  view->SubscribeFlag();
  ObservableFlag flag;
  flag.SetValue(false);
  EXPECT_FALSE(view->InitialPhase());
  engine::Task<> open = view->PlayAsync(true, {});
  world.Step(2);
  ASSERT_TRUE(open.IsCompleted());
  // One select came from the command and the second from the opening, on the item at index 1.
  EXPECT_EQ(probes[1]->selects, 2) << "the current item is selected again";
  EXPECT_EQ(Cues(), 0) << "the reselect after opening is silent";
  view->Execute(ViewCommand::Select(2));
  EXPECT_EQ(view->cues, std::vector<std::string>{"Switch"});
  // These three kinds must leave the view active.
  for (int kind : {0, 1, 2}) view->Execute(ViewCommand(kind, 0, 0, 0));
  EXPECT_TRUE(view->GetGameObject()->ActiveSelf());
  view->Execute(ViewCommand::ChangeValue(0, -1));
  EXPECT_EQ(probes[2]->lastChange, -1);
  // The command names index 0, but the current item is the one at 2, and that one gets the submit.
  view->Execute(ViewCommand::Submit(0));
  EXPECT_EQ(probes[2]->submits, 1) << "submits the current item";

  // With no items, opening ends without a single step and does not switch the inactive object back
  // on.
  MenuListView* empty = MakeView("empty", 0);
  empty->List()->GetGameObject()->SetActive(false);
  engine::Task<> none = empty->PlayAsync(true, {});
  EXPECT_TRUE(none.IsCompleted());
  EXPECT_FALSE(empty->GetGameObject()->ActiveSelf());
}

// Two items make each end one move away: next goes from 0 to 1 and then reports an end, previous
// goes back to 0 and reports again. MoveUp at index 0 reports the third.
TEST_F(MenuListViewTest, MovesCallTheEndHandlerOnlyAtTheEnds) {
  MenuListView* view = MakeView("view", 2);
  MenuCommandSender sender = MenuCommandSender::Create(view);
  int ends = 0;
  const auto atEnd = [&] { ++ends; };
  view->MoveNext(sender, atEnd);
  EXPECT_EQ(view->CurrentIndex(), 1);
  view->MoveNext(sender, atEnd);
  EXPECT_EQ(ends, 1);
  view->MovePrevious(sender, atEnd);
  view->MovePrevious(sender, atEnd);
  EXPECT_EQ(ends, 2);
  view->MoveUp(sender, atEnd);
  EXPECT_EQ(ends, 3);
  // An empty view has no ends to reach, so its moves leave the counter at 3.
  MenuListView* empty = MakeView("empty", 0);
  empty->MoveNext(sender, atEnd);
  EXPECT_EQ(ends, 3);
  EXPECT_TRUE(empty->SelectCell(0, 4));

  auto* item = view->List()->Items()[0].Get();
  view->List()->AddItem(item);
  // Neither the repeated item above nor this destroyed one is taken in, so the count stays at 2.
  auto* gone = GameObject::Create("gone")->AddComponent<Probe>();
  GameObject::DestroyImmediate(gone->GetGameObject());
  view->List()->AddItem(gone);
  EXPECT_EQ(view->List()->Count(), 2);
  view->AddRowItem(item);
  EXPECT_EQ(view->RowCount(), 4) << "a row is counted also when the item was already there";
}

// Takes the registry through its states: no target, the first focus, a repeated focus, a change of
// target, a pass over all targets, and clearing. The shared log shows the views' animations, and
// got shows the handlers that ran.
TEST_F(MenuListViewTest, TheRegistryFocusesDispatchesAndClears) {
  std::vector<std::string> log;
  auto* a = MakeView<RecordingView>("a", 2);
  auto* b = MakeView<RecordingView>("b", 2);
  a->log = b->log = &log;
  InteractionRegistry registry;
  std::vector<std::string> got;
  int pointerSubmits = 0;
  // Handlers are given by position and an empty one means that nothing is called. Here a reacts to
  // up, to a submit, to a pointer submit and to having been focused; b below reacts only to down.
  registry.Register(a, [&](MenuListView* t) { got.push_back("up " + t->GetGameObject()->Name()); }, {}, {}, {},
                    [&](MenuItem* item) { got.push_back(item ? "submit item" : "submit none"); }, {},
                    [&](MenuItem*) { ++pointerSubmits; }, {}, {}, {}, {}, [&] { got.push_back("focused a"); });
  registry.Register(b, {}, [&](MenuListView*) { got.push_back("down b"); }, {}, {}, {}, {}, {}, {}, {});
  registry.MoveUp();
  EXPECT_TRUE(got.empty()) << "no current target: nothing";

  int done = 0;
  engine::Task<> first = registry.FocusAsync<MenuListView>(a, [&] { ++done; });
  // From the start of the focus until the opening has finished, the registry is locked and the new
  // target does not yet count as current.
  EXPECT_TRUE(registry.Locked());
  EXPECT_FALSE(registry.IsCurrent(a));
  world.Step(4);
  ASSERT_TRUE(first.IsCompleted());
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(registry.IsCurrent(a));
  EXPECT_EQ(log, std::vector<std::string>{"a open"});
  EXPECT_EQ(got, std::vector<std::string>{"focused a"});
  registry.MoveUp();
  // Only the current target is asked. It has no handler for down, so nothing is recorded, and b's
  // handler is not used in its place.
  registry.MoveDown();
  registry.SubmitCurrent();
  EXPECT_EQ(got, (std::vector<std::string>{"focused a", "up a", "submit item"}));

  engine::Task<> again = registry.FocusAsync<MenuListView>(a, [&] { ++done; });
  EXPECT_TRUE(again.IsCompleted()) << "already current: at once, no lock";
  EXPECT_EQ(done, 2);
  EXPECT_FALSE(registry.Locked());

  engine::Task<> toB = registry.FocusAsync<MenuListView>(b);
  world.Step(4);
  ASSERT_TRUE(toB.IsCompleted());
  // The old view closes before the new one opens; the two are never started together.
  EXPECT_EQ(log, (std::vector<std::string>{"a open", "a close", "b open"}));
  EXPECT_EQ(registry.Previous(), a);

  // A pointer submit on a's entry reaches the handler it was registered with.
  a->List()->Items()[1]->HandleSubmitEvent();
  // The current target is b at this point, so a pointer submit is bound to the item's own view and
  // not to the focus.
  EXPECT_EQ(pointerSubmits, 1);

  // Destroyed targets are skipped; a registered-twice target is visited twice.
  GameObject::DestroyImmediate(b->GetGameObject());
  registry.Register(a, {}, {}, {}, {}, {}, {}, {}, {}, {});
  EXPECT_EQ(registry.TargetCount(), 3);
  int visits = 0;
  // A null target asks for all registered targets. The list holds a, the destroyed b and a again,
  // so the callback runs 1 + 0 + 1 = 2 times and a ends up current.
  engine::Task<> all = registry.FocusAsync<MenuListView>(nullptr, [&] { ++visits; });
  world.Step(8);
  ASSERT_TRUE(all.IsCompleted());
  EXPECT_EQ(visits, 2);
  EXPECT_EQ(registry.Current(), a);

  registry.Clear();
  EXPECT_EQ(registry.TargetCount(), 0);
  EXPECT_EQ(registry.Current(), nullptr);
  // With no current target after Clear, the submit is dropped, and got keeps its three earlier
  // records.
  registry.SubmitCurrent();
  EXPECT_EQ(got.size(), 3u);
}

class PrefabViewTest : public MenuListViewTest {
 protected:
  // Writes two prefabs into the world's data folder: List has a view whose m_list points to the
  // component with id 2, and Plain has no components. The folders must exist before the streams
  // are opened.
  void SetUp() override {
    const std::filesystem::path root = world.DataDir() / "content";
    std::filesystem::create_directories(root / "prefabs/viewtest");
    std::ofstream(root / "prefabs/viewtest/List.json") << R"({"objects": [{"id": 1, "name": "List", "components": [
        {"type": "MenuListView", "fields": {"m_list": 2}}, {"id": 2, "type": "ObjectListPanel"}]}]})";
    std::ofstream(root / "prefabs/viewtest/Plain.json") << R"({"objects": [{"id": 1, "name": "Plain"}]})";
    auto roots = engine::AssetDatabase::ContentRoots();
    // The new root goes in front of the existing ones, which are kept, so other content can still
    // be found.
    roots.insert(roots.begin(), root);
    engine::AssetDatabase::SetContentRoots(roots);
  }
  // Steps the world until the load is done, within the given limit. GetResult then hands over the
  // view, or throws what the load ended with.
  template <class TView>
  LoadedView<TView> Load(const std::string& key, engine::CancellationToken token = {}) {
    engine::Task<LoadedView<TView>> task = ScreenViewExtensions::LoadViewAsync<TView>(key, token);
    world.StepUntil([&] { return task.IsCompleted(); }, 30);
    return task.GetResult();
  }
};

// A load succeeds even if the prefab has no view of the requested type: View is then null and
// every cast gives null, but the handle still holds the instance, which has to be released.
TEST_F(PrefabViewTest, ViewsLoadCastAndReleaseOnce) {
  LoadedView<MenuListView> list = Load<MenuListView>("prefabs/viewtest/List");
  ASSERT_NE(list.View.Get(), nullptr);
  EXPECT_NE(list.GetView<IMenuView>(), nullptr);
  EXPECT_NE(list.GetView<IAnimatedView>(), nullptr);
  EXPECT_EQ(list.GetView<IScrollableView>(), nullptr);
  EXPECT_NE(list.View->MenuList(), nullptr);

  LoadedView<MenuListView> plain = Load<MenuListView>("prefabs/viewtest/Plain");
  EXPECT_EQ(plain.View.Get(), nullptr);
  EXPECT_EQ(plain.GetView<IMenuView>(), nullptr);
  // This reference turns false once the object is destroyed, which is how the test sees the
  // release.
  const engine::Ref<engine::GameObject> instance(plain.Handle.Result());
  ASSERT_TRUE(instance);
  // The copy shares the load with the original, so the second ReleaseView has to find it already
  // released and do nothing. A default-made LoadedView, released at the end, does nothing either.
  const LoadedView<MenuListView> copy = plain;
  plain.ReleaseView();
  copy.ReleaseView();
  world.Step(1);
  EXPECT_FALSE(instance) << "released once, through either copy";
  LoadedView<MenuListView>{}.ReleaseView();
}

// The token is cancelled after the load has started but before the world has stepped. The task
// still completes, its result throws, and no view may remain in the world.
TEST_F(PrefabViewTest, ALoadWhoseTokenWasCancelledReleasesItsInstance) {
  engine::CancellationTokenSource cts;
  engine::Task<LoadedView<MenuListView>> task = ScreenViewExtensions::LoadViewAsync<MenuListView>("prefabs/viewtest/List", cts.Token());
  cts.Cancel();
  world.Step(10);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_THROW(task.GetResult(), engine::OperationCanceledException);
  EXPECT_EQ(engine::FindObjectOfType<MenuListView>(), nullptr) << "the late instance is released";
}

// Ping is local to this test, so its channel cannot have listeners from elsewhere. The wait must
// outlast three steps without one and end on the step after the subscription.
TEST_F(MenuListViewTest, WaitingForAListenerEndsWhenOneSubscribes) {
  struct Ping {};
  engine::Task<> wait = AsyncWaitHelpers::WaitAsync<Ping>({});
  world.Step(3);
  EXPECT_FALSE(wait.IsCompleted());
  int state = 0;
  MessageListener listener = MessageChannel<Ping>::Subscribe<int>(&state, [](Ping*, int*) {});
  world.Step(1);
  EXPECT_TRUE(wait.IsCompleted());
  EXPECT_TRUE(AsyncWaitHelpers::WaitAsync<Ping>({}).IsCompleted()) << "a listener already there: at once";
  // The subscription holds the address of state, so it ends before that variable does.
  listener.Dispose();
}

}  // namespace
}  // namespace game
