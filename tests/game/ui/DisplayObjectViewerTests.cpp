// The display-object viewer: one copy per row with physics and object logic off, selection with the
// turntable's rest and turn, hiding, and unlocks from the saved achievement records.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "game/gameplay/ThrowableObject.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/ObjectAssetCache.h"
#include "game/services/save/SaveManager.h"
#include "game/ui/DisplayObjectViewer.h"
#include "tests/game/ui/DataViewFixtures.h"

namespace game {
namespace {

using engine::GameObject;

// Loads the shipped objects and a save, then puts a viewer next to an empty turntable. The viewer
// makes one copy per row under the turntable through `GetOrSpawn`, and a selection, given as a
// card bound to a row, decides which copy is shown. The copies a test needs must be spawned before
// it selects them. The turntable is set before the first step, so it is there when the viewer
// starts.
class Viewer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(testing::LoadShippedObjects(world));
    ASSERT_NO_FATAL_FAILURE(testing::LoadSave(world));
    GameObject* host = GameObject::Create("viewer");
    turntable = GameObject::Create("turntable")->GetTransform();
    viewer = host->AddComponent<DisplayObjectViewer>();
    viewer->SetTurntable(turntable);
    world.Step();
  }
  // Makes a bare card on each call; the row number is all that is set on it.
  ItemDataBinding* Binding(int row) {
    auto* b = GameObject::Create("card")->AddComponent<ItemDataBinding>();
    b->SetId(row);
    return b;
  }
  // The turn is read from the turntable, not the copy, because the copies are carried round as its
  // children.
  float TurnedDegrees() const { return turntable->LocalEulerAngles().y; }

  engine::testing::TestWorld world;
  engine::Transform* turntable = nullptr;
  DisplayObjectViewer* viewer = nullptr;
};

TEST_F(Viewer, OneInertCopyPerRow) {
  viewer->GetOrSpawn(0);
  viewer->GetOrSpawn(0);
  EXPECT_EQ(viewer->CopyCount(), 1);
  GameObject* copy = viewer->CopyOf(0);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetTransform()->Parent(), turntable);
  // Starting from a local height of 0 makes any fall measurable; the 60 steps below are one
  // second, ample for gravity to show.
  copy->GetTransform()->SetLocalPosition({0, 0, 0});
  auto* body = copy->GetComponentInChildren<engine::Rigidbody>(true);
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_FALSE(body->UseGravity());
  EXPECT_FALSE(copy->GetComponentInChildren<engine::Collider>(true)->IsEnabled());
  EXPECT_FALSE(copy->GetComponent<ThrowableObject>()->IsEnabled());
  world.Step(60);
  EXPECT_NEAR(copy->GetTransform()->LocalPosition().y, 0.0f, 1e-5f);  // never falls
}

TEST_F(Viewer, SelectingAThenBRestsThenTurns) {
  viewer->GetOrSpawn(0);
  viewer->GetOrSpawn(1);
  ItemDataBinding* a = Binding(0);
  ItemDataBinding* b = Binding(1);
  viewer->SetSelection(a);
  EXPECT_TRUE(viewer->CopyOf(0)->ActiveSelf());
  // At 60 steps a second this is 3.33 s, so the turntable has turned for about a third of a second
  // after its rest.
  world.Step(200);  // 3 s rest, then turning
  EXPECT_GT(std::fabs(TurnedDegrees()), 1.0f);
  // A new selection takes effect at once: the copies change over, the angle returns to 0 and the
  // rest begins again, all before the next step.
  viewer->SetSelection(b);
  EXPECT_FALSE(viewer->CopyOf(0)->ActiveSelf());
  EXPECT_TRUE(viewer->CopyOf(1)->ActiveSelf());
  EXPECT_NEAR(TurnedDegrees(), 0.0f, 1e-4f);
  EXPECT_TRUE(viewer->Waiting());
  world.Step(170);  // 2.83 s: still resting
  EXPECT_NEAR(TurnedDegrees(), 0.0f, 1e-4f);
  // A trigger during the rest restarts it.
  viewer->TriggerCurrent();
  // By now 340 steps, or 5.67 s, have passed since the selection, well over one rest; the angle is
  // still 0 only because the trigger restarted the wait.
  world.Step(170);
  EXPECT_NEAR(TurnedDegrees(), 0.0f, 1e-4f);
  // This makes 190 steps, or 3.17 s, since the trigger, just past the 3 s rest.
  world.Step(20);
  EXPECT_FALSE(viewer->Waiting());
  EXPECT_GT(TurnedDegrees(), 0.0f);
}

TEST_F(Viewer, NoneHidesAllAndAMissingCopyThrowsToTheSetter) {
  viewer->GetOrSpawn(0);
  viewer->GetOrSpawn(1);
  viewer->SetSelection(Binding(0));
  // The copy that is not selected is switched on by hand, to show that clearing hides every copy
  // and not just the current one.
  viewer->CopyOf(1)->SetActive(true);
  viewer->ClearSelection();
  EXPECT_FALSE(viewer->CopyOf(0)->ActiveSelf());
  EXPECT_FALSE(viewer->CopyOf(1)->ActiveSelf());
  // Row 5 was never spawned. Selecting does not create a copy, so the lookup throws to the caller.
  EXPECT_THROW(viewer->SetSelection(Binding(5)), std::out_of_range);
  viewer->SetSelection(nullptr);  // still works afterwards
  viewer->SetSelection(Binding(1));
  EXPECT_TRUE(viewer->CopyOf(1)->ActiveSelf());
}

TEST_F(Viewer, UnlockedWithoutARecordOrWithACompletedOne) {
  const ObjectMaster& row = MasterDataStore::ObjectTable().All()[0];
  if (row.UnlockAchievementId().View().empty()) {
    EXPECT_TRUE(DisplayObjectViewer::IsObjectUnlocked(row));
  }
  const ObjectMaster* locked = nullptr;
  // No break, so the last row with an unlock achievement is the one used.
  for (const ObjectMaster& r : MasterDataStore::ObjectTable().All())
    if (!r.UnlockAchievementId().View().empty()) locked = &r;
  ASSERT_NE(locked, nullptr);
  auto record = std::make_shared<AchievementProgressRecord>();
  record->Id = std::string(locked->UnlockAchievementId().View());
  record->Target = 5;
  // 2 of 5 keeps the object locked. Raising the counter to 5 later goes through this same shared
  // record without storing it again, and reaching the target exactly is enough to unlock.
  record->Counter.SetValue(2);
  SaveManager::Instance().PutAchievementRecord(record);
  EXPECT_FALSE(DisplayObjectViewer::IsObjectUnlocked(*locked));
  record->Counter.SetValue(5);
  EXPECT_TRUE(DisplayObjectViewer::IsObjectUnlocked(*locked));
}

}  // namespace
}  // namespace game
