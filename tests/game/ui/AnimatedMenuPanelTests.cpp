// The animated menu panel: opening re-selects the current entry without the cue and fires the show
// trigger; closing keeps the index; a cancelled token changes nothing; missing parts fail the task.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Instantiate.h"
#include "engine/testing/TestWorld.h"
#include "game/framework/ObservableFlag.h"
#include "game/ui/AnimatedMenuPanel.h"
#include "game/ui/AwaitViewAsync.h"

namespace game {
namespace {

using engine::GameObject;

// Drives an animated menu panel joined to a list, three entries and an animator, with small
// subclasses that count selections and record cues. The fixture wires these parts before each of
// its tests, which then send select commands and play the panel open or closed. PlayAsync does its
// work within the call, so its task, the list's index and its active state can be read at once,
// while the animator needs frame steps before a trigger shows in its state. The last test repeats
// the opening and closing on the shipped prefab, where the wiring comes from content.
class Entry : public MenuItem {
 public:
  void Select() override {
    ++selects;
    MenuItem::Select();
  }
  int selects = 0;
};

class Panel : public AnimatedMenuPanel {
 public:
  // The base is not called, so a cue leaves only its name here, and an empty vector means none was
  // asked for since the last clear.
  void PlayCue(const std::string& cue) override { cues.push_back(cue); }
  std::vector<std::string> cues;
};

class AnimatedMenuPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The roots must be set before the controller is loaded by its content path below.
    engine::AssetDatabase::SetContentRoots({TM_TEST_CONTENT_DIR});
    GameObject* go = GameObject::Create("panel");
    panel = go->AddComponent<Panel>();
    // Closing deactivates the list's object. If the list sat on the panel's object, that would
    // switch off the animator that has to play the hiding.
    list = GameObject::Create("list")->AddComponent<ObjectListPanel>();  // the animator stays active
    panel->SetList(list);
    for (int i = 0; i < 3; ++i) {
      entries.push_back(GameObject::Create("entry")->AddComponent<Entry>());
      panel->AddRowItem(entries.back());
    }
    animator = go->AddComponent<engine::Animator>();
    controller = engine::AssetDatabase::Load<engine::AnimatorController>("animation/ShowHide");
    animator->SetRuntimeAnimatorController(controller.Get());
    panel->SetAnimator(animator);
    // Subscribing comes before the flag is set, so the panel is already listening when the value
    // changes.
    panel->SubscribeFlag();
    ObservableFlag flag;
    flag.SetValue(false);  // past the initial phase: select commands play the cue
    world.Step();
  }
  // Members are destroyed in reverse order, so being declared first keeps the world alive until
  // the controller reference below has gone.
  engine::testing::TestWorld world;
  Panel* panel = nullptr;
  ObjectListPanel* list = nullptr;
  engine::Animator* animator = nullptr;
  engine::Ref<engine::AnimatorController> controller;
  std::vector<Entry*> entries;

  // The panel's animator state a couple of frames later.
  bool StateIs(const char* a, const char* b) {
    world.Step(2);
    const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    // Two names are accepted because the check may land during the transition or after it has
    // settled.
    return info.IsName(a) || info.IsName(b);
  }
  // Asking is not passive: each call advances the world by two frames, so the order of these
  // checks matters.
  bool Showing() { return StateIs("Showing", "Shown"); }
  bool Hiding() { return StateIs("Hiding", "Hidden"); }
};

TEST_F(AnimatedMenuPanelTest, OpeningReselectsWithoutTheCueAndTheNextCommandPlaysIt) {
  // This command plays one cue, which proves cues are on. Without it, the empty vector after
  // opening would prove nothing.
  panel->Execute(ViewCommand::Select(2));
  ASSERT_EQ(panel->cues.size(), 1u);
  panel->cues.clear();
  // The command above has already selected entry 2, so the opening is measured as a difference
  // from this count.
  const int before = entries[2]->selects;
  engine::Task<> task = panel->PlayAsync(true, {});
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Status(), engine::TaskStatus::Succeeded);
  EXPECT_EQ(entries[2]->selects, before + 1);
  EXPECT_EQ(list->CurrentIndex(), 2);
  EXPECT_TRUE(list->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(panel->cues.empty());
  panel->Execute(ViewCommand::Select(1));
  EXPECT_EQ(panel->cues.size(), 1u);
  EXPECT_TRUE(Showing());
}

TEST_F(AnimatedMenuPanelTest, AwaitViewCompletesOneFrameAfterTheCall) {
  engine::Task<> task = AwaitViewAsync(panel, true, {});
  // PlayAsync alone is complete on return, so the pending task here comes from the frame that the
  // wrapper adds.
  EXPECT_FALSE(task.IsCompleted());
  world.Step();
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Status(), engine::TaskStatus::Succeeded);
}

TEST_F(AnimatedMenuPanelTest, ClosingFiresHideAndKeepsTheIndex) {
  panel->Execute(ViewCommand::Select(1));
  panel->PlayAsync(true, {}).GetResult();
  // The panel must be seen showing first, so that the later hiding is a real change of state.
  ASSERT_TRUE(Showing());
  EXPECT_TRUE(panel->PlayAsync(false, {}).IsCompleted());
  EXPECT_TRUE(Hiding());
  EXPECT_FALSE(list->GetGameObject()->ActiveSelf());
  EXPECT_EQ(list->CurrentIndex(), 1);
  const int before = entries[1]->selects;
  engine::CancellationTokenSource cancelled;
  cancelled.Cancel();
  engine::Task<> open = panel->PlayAsync(true, cancelled.Token());  // a cancelled token opens normally
  EXPECT_EQ(open.Status(), engine::TaskStatus::Succeeded);
  // Entry 1 is selected exactly once more although the token was cancelled before the call, so the
  // opening did not stop short of the selection.
  EXPECT_EQ(entries[1]->selects, before + 1);
}

TEST_F(AnimatedMenuPanelTest, MissingAnimatorOrListFailsTheTaskNotTheCall) {
  panel->SetAnimator(nullptr);
  engine::Task<> noAnimator = panel->PlayAsync(true, {});
  // The call itself returns normally. The exception is held in the task and appears only when the
  // result is asked for.
  EXPECT_EQ(noAnimator.Status(), engine::TaskStatus::Faulted);
  EXPECT_THROW(noAnimator.GetResult(), engine::NullReferenceException);
  // The animator is put back and the panel opened, so the next failure has only the missing list
  // as its cause and starts from a shown panel.
  panel->SetAnimator(animator);
  panel->PlayAsync(true, {}).GetResult();
  ASSERT_TRUE(Showing());
  panel->SetList(nullptr);
  engine::Task<> noList = panel->PlayAsync(false, {});
  EXPECT_EQ(noList.Status(), engine::TaskStatus::Faulted);
  EXPECT_TRUE(Hiding());  // the trigger before the list took effect
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(AnimatedMenuPanelContent, TheShippedPanelShowsAndHidesThroughItsAnimator) {
  engine::testing::TestWorld world;
  engine::AssetDatabase::SetContentRoots({TM_TEST_CONTENT_DIR});
  auto prefab = engine::AssetDatabase::Load<engine::GameObject>("prefabs/ui/AnimatedMenuPanel");
  engine::GameObject* go = engine::Instantiate(prefab.Get());
  auto* panel = go->GetComponent<AnimatedMenuPanel>();
  // These three pointers depend on what the prefab holds. The checks are fatal because the lines
  // below dereference them.
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->GetAnimator(), nullptr);
  ASSERT_NE(panel->List(), nullptr);
  world.Step();
  // It works like the fixture's state check but steps three frames, and it reads the animator the
  // panel itself refers to.
  const auto state = [&](const char* a, const char* b) {
    world.Step(3);
    const engine::AnimatorStateInfo info = panel->GetAnimator()->GetCurrentAnimatorStateInfo(0);
    return info.IsName(a) || info.IsName(b);
  };
  EXPECT_EQ(panel->PlayAsync(true, {}).Status(), engine::TaskStatus::Succeeded);
  EXPECT_TRUE(state("Showing", "Shown"));
  EXPECT_TRUE(panel->List()->GetGameObject()->ActiveSelf());
  EXPECT_EQ(panel->PlayAsync(false, {}).Status(), engine::TaskStatus::Succeeded);
  EXPECT_TRUE(state("Hiding", "Hidden"));
  EXPECT_FALSE(panel->List()->GetGameObject()->ActiveSelf());
}

}  // namespace
}  // namespace game
