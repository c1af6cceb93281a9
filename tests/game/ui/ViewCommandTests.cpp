// View commands through the stateless extensions and through a sender.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/testing/TestWorld.h"
#include "game/ui/MenuCommandSender.h"
#include "game/ui/MenuViewExtensions.h"
#include "game/ui/MenuListController.h"

using game::MenuCommandSender;
using game::ViewCommand;
namespace ext = game::MenuViewExtensions;

namespace {

// A view over a real menu list that records every command it carries out.
class RecordingView : public game::IMenuView {
 public:
  // Creates game objects, so a test needs a live TestWorld before it builds a view;
  // ViewCommandTest holds one for that purpose.
  explicit RecordingView(int entries) {
    auto* go = engine::GameObject::Create("menu");
    m_list = go->AddComponent<game::MenuListController>();
    std::vector<engine::Ref<game::MenuItem>> items;
    for (int i = 0; i < entries; ++i) items.emplace_back(engine::GameObject::Create("item")->AddComponent<game::MenuItem>());
    m_list->SetItems(items);
  }
  int CurrentIndex() const override { return m_list->CurrentIndex(); }
  game::MenuListController* MenuList() const override { return m_list; }
  // Records before passing the command on, so a command that the list rejects by throwing is still
  // found in sent.
  void Execute(const ViewCommand& c) override {
    sent.push_back(c);
    m_list->Execute(c);
  }
  std::vector<ViewCommand> sent;

 private:
  game::MenuListController* m_list;
};

class ViewCommandTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
};

// Uses plain TEST because commands are values and need no world. The constructor takes kind, index
// and then the two change amounts, so (3, 7, 1, 2) has kind 3 and index 7.
TEST(ViewCommandRecordTest, ConstructorTakesKindFirstAndFactoriesReadClearly) {
  const ViewCommand c(3, 7, 1, 2);
  EXPECT_EQ(c.Index, 7);
  EXPECT_EQ(c.Kind, 3);
  EXPECT_EQ(ViewCommand::ChangeValue(-1, 0), ViewCommand(4, 0, -1, 0));
  EXPECT_EQ(ViewCommand::Submit(4), ViewCommand(5, 4, 0, 0));
}

// With three entries, the step after index 2 is 0 and the step before 0 is 2.
TEST_F(ViewCommandTest, ExtensionsWrapAroundAndReadTheViewsIndex) {
  RecordingView view(3);
  ext::Select(&view, 2);
  ext::SelectNext(&view);
  EXPECT_EQ(view.CurrentIndex(), 0);
  ext::SelectPrevious(&view);
  EXPECT_EQ(view.CurrentIndex(), 2);
  ext::ChangeValue(&view, -1, 0);
  EXPECT_EQ(view.sent.back(), ViewCommand::ChangeValue(-1, 0));
  // A null item is turned into index -1, which the list refuses; the next check finds that command
  // because it was recorded before the throw.
  EXPECT_THROW(ext::SelectItem(&view, nullptr), engine::ArgumentOutOfRangeException) << "an entry the list lacks";
  EXPECT_EQ(view.sent.back(), ViewCommand::Select(-1));
}

// The last of five entries has index 4, and the selection must come before the submit.
TEST_F(ViewCommandTest, SelectLastAndSubmitOnFiveEntries) {
  RecordingView view(5);
  ext::SelectLastAndSubmit(&view);
  EXPECT_EQ(view.sent, (std::vector<ViewCommand>{ViewCommand::Select(4), ViewCommand::Submit(4)}));
}

// The sender steps from its own index: after Select(3) of four, next gives 0, and after Reset,
// previous gives 3.
TEST_F(ViewCommandTest, SenderStepsFromItsLastCommand) {
  RecordingView view(4);
  MenuCommandSender sender = MenuCommandSender::Create(&view);
  EXPECT_EQ(sender.Count(), 4);
  sender.Select(3);
  sender.SelectNext();
  EXPECT_EQ(view.sent.back(), ViewCommand::Select(0));
  sender.Reset();
  EXPECT_EQ(sender.Index(), 0);
  sender.SelectPrevious();
  EXPECT_EQ(view.sent.back(), ViewCommand::Select(3));
  // A change command carries index 0, so the submit after it is expected at 0 and not at the 3
  // selected before.
  sender.ChangeValue(1, 0);
  sender.Submit();
  EXPECT_EQ(view.sent.back(), ViewCommand::Submit(0));
}

TEST_F(ViewCommandTest, EmptyMenusAndBadInput) {
  RecordingView view(0);
  ext::SelectNext(&view);
  ext::SelectPrevious(&view);
  MenuCommandSender sender = MenuCommandSender::Create(&view);
  sender.SelectNext();
  sender.SelectPrevious();
  EXPECT_TRUE(view.sent.empty());  // nothing to step: no modulo by zero
  EXPECT_THROW(ext::Reset(nullptr), engine::NullReferenceException);
  // Goes straight to the list, past the recording view, to show that the list itself refuses kind
  // 6.
  EXPECT_THROW(view.MenuList()->Execute(ViewCommand(6, 0, 0, 0)), engine::ArgumentOutOfRangeException);
}

}  // namespace
