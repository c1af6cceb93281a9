// The spawned list: entries made from descriptions, navigation over the active entries in the order
// they became active, opening that selects the first visible entry or closes an all-hidden list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "game/ui/MenuCommandSender.h"
#include "game/ui/MenuViewExtensions.h"
#include "game/ui/SpawnedListView.h"

namespace game {
namespace {

using engine::GameObject;

// The fixture builds a view over a three-entry list whose visibility and submissions a test can
// control and read.
class SpawnedList : public ::testing::Test {
 protected:
  void SetUp() override {
    prefab = GameObject::Create("entry");
    prefab->AddComponent<ButtonMenuItem>();
    GameObject* label = GameObject::Create("label");
    label->GetTransform()->SetParent(prefab->GetTransform(), false);
    label->AddComponent<engine::ui::Text>();
    GameObject* go = GameObject::Create("view");
    GameObject* listObject = GameObject::Create("list");
    // The list sits on a child object of the view's, so a test can see the list closed by its own
    // active flag.
    listObject->GetTransform()->SetParent(go->GetTransform(), false);
    view = go->AddComponent<SpawnedListView>();
    list = listObject->AddComponent<ObjectListPanel>();
    view->SetList(list);
    view->SetItemPrefab(prefab);
    view->SetContainer(listObject->GetTransform());
  }

  // Entries are labelled "A", "B" and "C". The lambdas keep this and a copy of i, so visible is
  // read when the view asks, not here: a test can change a flag and then call RefreshVisibility.
  std::vector<SpawnedListEntry> Entries() {
    std::vector<SpawnedListEntry> entries;
    for (int i = 0; i < 3; ++i) {
      entries.emplace_back(std::string(1, static_cast<char>('A' + i)), [this, i](ButtonMenuItem*) { submitted.push_back(i); },
                           [this, i] { return visible[static_cast<size_t>(i)]; });
    }
    return entries;
  }

  // A failed ASSERT leaves only this helper, so the calling test goes on; the two world steps are
  // what the opening gets to complete.
  void Open() {
    engine::Task<> open = view->PlayAsync(true, {});
    world.Step(2);
    ASSERT_TRUE(open.IsCompleted());
  }

  std::string CurrentLabel() const {
    MenuItem* item = view->CurrentItem();
    return item ? item->GetComponentInChildren<engine::ui::Text>(true)->GetText() : "none";
  }

  // Declared first, so it is constructed before the other members and destroyed after them, and it
  // exists before SetUp creates any object.
  engine::testing::TestWorld world;
  GameObject* prefab = nullptr;
  SpawnedListView* view = nullptr;
  ObjectListPanel* list = nullptr;
  std::vector<bool> visible{true, false, true};
  std::vector<int> submitted;
};

// With B hidden, positions count active entries only: C is the third item but has position 1.
// Moving on from C calls the end callback instead of wrapping round to A.
TEST_F(SpawnedList, TrueFalseTrueShowsTwoAndNextReachesTheThird) {
  view->Rebuild(Entries());
  ASSERT_EQ(view->Items().size(), 3u);
  Open();
  EXPECT_EQ(view->ActiveItems().size(), 2u);
  EXPECT_FALSE(view->Items()[1]->GetGameObject()->ActiveSelf());
  EXPECT_EQ(CurrentLabel(), "A");
  EXPECT_EQ(view->Position(), 0);
  MenuCommandSender sender = MenuCommandSender::Create(view);
  int ends = 0;
  view->MoveNext(sender, [&] { ++ends; });
  EXPECT_EQ(CurrentLabel(), "C");
  EXPECT_EQ(view->Position(), 1);
  view->MoveNext(sender, [&] { ++ends; });
  EXPECT_EQ(ends, 1);
  MenuViewExtensions::Submit(view);
  // The value is the entry's place in Entries(), 2 for C, not its position 1 among the active
  // ones.
  EXPECT_EQ(submitted, std::vector<int>{2});
  view->MovePrevious(sender, [&] { ++ends; });
  EXPECT_EQ(CurrentLabel(), "A");
}

// The active order goes from A, B, C to B, C when A is hidden, then to B, C, A when it returns. C
// therefore has position 1, and the next entry after it is A.
TEST_F(SpawnedList, AnEntryShownAgainComesLastAndSelectionSetsThePosition) {
  visible = {true, true, true};
  view->Rebuild(Entries());
  Open();
  visible[0] = false;
  view->RefreshVisibility();
  visible[0] = true;
  view->RefreshVisibility();
  world.Step(2);
  ASSERT_EQ(view->ActiveItems().size(), 3u);
  EXPECT_EQ(view->ActiveItems()[2].Get(), view->Items()[0]) << "shown again: last";
  MenuViewExtensions::SelectItem(view, view->Items()[2]);
  EXPECT_EQ(view->Position(), 1);
  MenuCommandSender sender = MenuCommandSender::Create(view);
  view->MoveNext(sender, [] {});
  EXPECT_EQ(CurrentLabel(), "A");
}

// Opening still completes when nothing can be selected. The rebuild then replaces three entries
// with two, so a count of 5 would mean that the old ones had stayed in the list.
TEST_F(SpawnedList, AllHiddenClosesTheOpeningAndRebuildStartsAfresh) {
  visible = {false, false, false};
  view->Rebuild(Entries());
  Open();
  EXPECT_TRUE(view->ActiveItems().empty());
  EXPECT_FALSE(list->GetGameObject()->ActiveSelf()) << "closed again";
  MenuCommandSender sender = MenuCommandSender::Create(view);
  int ends = 0;
  view->MoveNext(sender, [&] { ++ends; });
  view->MovePrevious(sender, [&] { ++ends; });
  EXPECT_EQ(ends, 0) << "an empty view sends nothing";

  visible = {true, true, true};
  std::vector<SpawnedListEntry> two = Entries();
  two.pop_back();
  view->Rebuild(two);
  world.Step(2);
  EXPECT_EQ(view->Items().size(), 2u);
  EXPECT_EQ(list->Count(), 2);
  EXPECT_EQ(view->ActiveItems().size(), 2u) << "the destroyed entries' records are gone";
}

}  // namespace
}  // namespace game
