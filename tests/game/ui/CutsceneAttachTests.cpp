// The cutscene attach (crossed holders while its director plays, everything back when it stops),
// the target marker, and the item card's copy and swap operations.

#include <gtest/gtest.h>

#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/ui/CutsceneAttach.h"
#include "game/ui/ItemDataBinding.h"
#include "game/ui/TargetFollowMarker.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

// A card with an icon, at a place and a scale.
ItemDataBinding* MakeCard(const char* name, int row, int category, Vector3 at, float scale) {
  // The check lets a test make several cards while the data is loaded only for the first.
  if (!MasterDataStore::IsLoaded()) MasterDataStore::Instance().LoadSync(MasterDataKeys::AssetKey);  // cards bind to object rows
  GameObject* go = GameObject::CreateWithTransform(name, new engine::ui::RectTransform());
  go->GetTransform()->SetPosition(at);
  go->GetTransform()->SetLocalScale(Vector3(scale, scale, scale));
  auto* card = go->AddComponent<ItemDataBinding>();
  card->SetIcon(go->AddComponent<engine::ui::Image>());
  card->SetId(row);
  card->SetCategoryKey(category);
  return card;
}

// The pieces a test looks at after `Play` and `Stop`. The pointers do not own anything, and the
// objects belong to the world that was live when they were made.
struct Cutscene {
  CutsceneAttach* attach;
  engine::PlayableDirector* director;
  engine::Transform* anchorA;
  engine::Transform* anchorB;
  ItemDataBinding* holderA;
  ItemDataBinding* holderB;
};

// Builds the resting state that `Stop` must bring back: both anchors under the root that carries
// `CutsceneAttach`, and each holder inactive under its own anchor. The attach is set up last, when
// all of its parts exist, and it still needs one step before `Play` so that its `Start` can run.
Cutscene MakeCutscene() {
  GameObject* root = GameObject::Create("cutscene");
  auto* director = GameObject::Create("director")->AddComponent<engine::PlayableDirector>();
  director->SetPlayOnAwake(false);
  director->SetPlayableAsset(engine::TimelineAsset::FromJson(R"({ "duration": 2, "tracks": [] })").Get());
  GameObject* a = GameObject::Create("anchor A");
  GameObject* b = GameObject::Create("anchor B");
  a->GetTransform()->SetParent(root->GetTransform());
  b->GetTransform()->SetParent(root->GetTransform());
  ItemDataBinding* holderA = MakeCard("holder A", 0, 0, {}, 1);
  ItemDataBinding* holderB = MakeCard("holder B", 0, 0, {}, 1);
  // The holders are made at the origin with scale 1 and keep those as local values, so they take
  // on whatever place and scale their anchor is given.
  holderA->GetTransform()->SetParent(a->GetTransform(), false);
  holderB->GetTransform()->SetParent(b->GetTransform(), false);
  holderA->GetGameObject()->SetActive(false);
  holderB->GetGameObject()->SetActive(false);
  auto* attach = root->AddComponent<CutsceneAttach>();
  attach->Set(director, a->GetTransform(), holderA, b->GetTransform(), holderB);
  return {attach, director, a->GetTransform(), b->GetTransform(), holderA, holderB};
}

TEST(CutsceneAttachTest, HoldersTakeTheTargetsCrosswiseAndStoppingMidCutsceneReturnsEverything) {
  engine::testing::TestWorld world(0.1f);
  Cutscene c = MakeCutscene();
  world.Step(1);  // Start subscribes to the director
  // The two targets differ in row, category, place and scale, so any mix-up between the two sides
  // shows in the checks.
  ItemDataBinding* targetA = MakeCard("target A", 3, 30, {1, 2, 0}, 2);
  ItemDataBinding* targetB = MakeCard("target B", 5, 50, {-1, 0, 0}, 0.5f);
  GameObject* stage = GameObject::Create("stage");

  // Anchors go straight and contents go crosswise. Anchor A takes target A's place (1, 2, 0) and
  // scale 2, but its holder shows row 5 and category 50 from target B; anchor B takes scale 0.5
  // and its holder shows row 3.
  c.attach->Play(targetA, targetB, stage->GetTransform());
  EXPECT_EQ(c.anchorA->Parent(), stage->GetTransform());
  EXPECT_EQ(c.anchorB->Parent(), stage->GetTransform());
  EXPECT_NEAR(Vector3::Distance(c.anchorA->Position(), {1, 2, 0}), 0.0f, 1e-5f);
  // World scale is compared because the anchor now hangs under the stage, whose scale is 1, and no
  // longer under the root.
  EXPECT_NEAR(c.anchorA->LossyScale().x, 2.0f, 1e-5f);
  EXPECT_NEAR(c.anchorB->LossyScale().y, 0.5f, 1e-5f);
  EXPECT_TRUE(c.holderA->GetGameObject()->ActiveSelf());
  EXPECT_EQ(c.holderA->RowIndex(), 5);  // target B's item at target A's place
  EXPECT_EQ(c.holderA->CategoryKey(), 50);
  EXPECT_EQ(c.holderB->RowIndex(), 3);
  EXPECT_FALSE(targetA->IsVisible());
  EXPECT_FALSE(targetB->IsVisible());

  // Five steps of 0.1 reach 0.5 of the timeline's length of 2, so the director is still running
  // when `Stop` is called.
  world.Step(5);  // mid-cutscene
  c.attach->Stop();
  EXPECT_TRUE(targetA->IsVisible());
  EXPECT_TRUE(targetB->IsVisible());
  EXPECT_EQ(c.attach->TargetA(), nullptr);
  EXPECT_FALSE(c.holderA->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(c.holderB->GetGameObject()->ActiveSelf());
  // The attach sits on the cutscene root, so its transform is the parent that the anchors started
  // with.
  EXPECT_EQ(c.anchorA->Parent(), c.attach->GetTransform());

  // Without a parent the anchors stay where they are; a missing target leaves the scene alone.
  c.attach->Play(targetA, nullptr, nullptr);
  EXPECT_EQ(c.anchorA->Parent(), c.attach->GetTransform());
  EXPECT_TRUE(targetA->IsVisible());
  EXPECT_FALSE(c.holderA->GetGameObject()->ActiveSelf());
}

TEST(TargetFollowMarkerTest, TheMarkerFollowsItsTargetAndHidesWithoutOne) {
  engine::testing::TestWorld world(0.1f);
  auto* follower = GameObject::Create("follower")->AddComponent<TargetFollowMarker>();
  auto* marker = GameObject::Create("marker")->AddComponent<ItemDataBinding>();  // any behaviour
  follower->SetMarker(marker);
  ItemDataBinding* card = MakeCard("card", 1, 0, {4, 5, 0}, 1);
  follower->SetTarget(card);
  // `SetTarget` enables the marker at once, before any step.
  EXPECT_TRUE(marker->IsEnabled());
  EXPECT_TRUE(follower->HasTarget());
  // The marker is moved far from the card at (4, 5, 0), so only an update during the steps can
  // bring it back.
  marker->GetTransform()->SetPosition({9, 9, 9});
  world.Step(2);
  EXPECT_NEAR(Vector3::Distance(marker->GetTransform()->Position(), card->GetTransform()->Position()), 0.0f, 1e-5f);
  follower->SetTarget(nullptr);
  EXPECT_FALSE(marker->IsEnabled());
  EXPECT_FALSE(follower->HasTarget());

  follower->SetTarget(card);
  // The target is destroyed without telling the follower, which has to notice by itself while
  // stepping and end in the same state as after `SetTarget(nullptr)`.
  engine::Object::Destroy(card->GetGameObject());
  world.Step(2);
  EXPECT_FALSE(follower->HasTarget());
  EXPECT_FALSE(marker->IsEnabled());
}

TEST(ItemDataBindingTest, CardsCopySwapAndSnapshotTheirRowAndCategory) {
  engine::testing::TestWorld world;
  ItemDataBinding* a = MakeCard("a", 1, 10, {}, 1);
  ItemDataBinding* b = MakeCard("b", 2, 20, {}, 1);
  int unlockedNotices = 0;
  auto subscription = a->Unlocked().Subscribe([&](const bool&) { ++unlockedNotices; });
  // Row and category move together: `a` goes from (1, 10) to (2, 20), and `b` takes (1, 10).
  ItemDataBinding::Swap(*a, *b);
  EXPECT_EQ(a->ToPair().RowIndex, 2);
  EXPECT_EQ(a->CategoryKey(), 20);
  EXPECT_EQ(b->RowIndex(), 1);
  EXPECT_EQ(b->CategoryKey(), 10);
  EXPECT_EQ(unlockedNotices, 2);  // the current value, then the forced notice of the binding
  // A pair can also be built straight from a card pointer, which must not be null.
  EXPECT_EQ(IdValuePair(b).CategoryKey, 10);
  EXPECT_THROW(IdValuePair(nullptr), engine::NullReferenceException);
  a->SetVisible(false);
  EXPECT_FALSE(a->IsVisible());
  // The handler writes to a local counter. The world was declared first and so outlives that
  // counter, which is why the subscription ends here.
  subscription->Dispose();
}

}  // namespace
}  // namespace game
