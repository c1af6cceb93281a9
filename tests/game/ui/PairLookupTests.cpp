// Menu pair lookups and casts of view objects.

#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"
#include "game/framework/ObjectCastHelpers.h"
#include "game/ui/PairLookup.h"
#include "game/ui/MenuListController.h"

namespace {

// Builds the two sides of a lookup: MakeMenu gives a list with a chosen current index, and Range
// gives an entry that accepts a span of indices of one menu. The lookups read the menus' current
// index at the time of the call, so the tests move a selection and ask the same lookup again.
class PairLookupTest : public ::testing::Test {
 protected:
  engine::testing::TestWorld world;
  game::MenuListController* MakeMenu(int entries, int current) {
    auto* list = engine::GameObject::Create("menu")->AddComponent<game::MenuListController>();
    std::vector<engine::Ref<game::MenuItem>> items;
    for (int i = 0; i < entries; ++i) items.emplace_back(engine::GameObject::Create("i")->AddComponent<game::MenuItem>());
    list->SetItems(items);
    // The index must be below the number of entries, since the list throws for others. It can be
    // selected only after the items are set.
    list->Execute(game::ViewCommand::Select(current));
    return list;
  }
  static std::shared_ptr<game::PairLookupRangeEntry> Range(engine::Object* target, int lo, int hi) {
    auto e = std::make_shared<game::PairLookupRangeEntry>();
    e->Target = target;
    e->MinIndex = lo;
    e->MaxIndex = hi;
    return e;
  }
};

TEST_F(PairLookupTest, RangeToValueAndRangeToRange) {
  auto* x = MakeMenu(8, 4);
  auto* y = MakeMenu(20, 0);
  game::PairLookup toValue;
  toValue.First = Range(x, 2, 5);
  auto value = std::make_shared<game::PairLookupValueEntry>();
  value->Target = y;
  value->Value = 7;
  toValue.Second = value;
  // The first menu stands at 4, inside 2 to 5, so the partner is the fixed value 7.
  EXPECT_EQ(toValue.TryGetPartner(x, y), 7);
  EXPECT_EQ(toValue.MapToPartner(x), 7);

  game::PairLookup toRange;
  toRange.First = Range(x, 2, 5);
  toRange.Second = Range(y, 10, 13);
  // Mapping keeps the distance from the lower bound: 4 is 2 above 2, so the partner is 10 + 2 =
  // 12. The clamping calls below start from y's own index 0 instead and raise it to 10.
  EXPECT_EQ(toRange.MapToPartner(x), 12);
  EXPECT_EQ(toRange.TryGetPartner(x, y), 10);
  EXPECT_EQ(toRange.ClampToPartner(x, y), 10);
  // Each direction is judged by the entry of its source menu.
  y->Execute(game::ViewCommand::Select(11));
  EXPECT_TRUE(toRange.Matches(y, x));
  // Index 6 lies just past the range 2 to 5, so x no longer matches and finds no partner entry.
  x->Execute(game::ViewCommand::Select(6));
  EXPECT_FALSE(toRange.Matches(x, y));
  EXPECT_EQ(toRange.Resolve(x).first, nullptr);
}

TEST_F(PairLookupTest, RangeEntryBoundsAndPlainEntries) {
  auto e = Range(nullptr, 2, 5);
  // Both bounds belong to the range.
  EXPECT_TRUE(e->Accepts(2));
  EXPECT_TRUE(e->Accepts(5));
  EXPECT_FALSE(e->Accepts(6));
  game::PairLookup plain;  // plain entries accept nothing
  EXPECT_FALSE(plain.Matches(nullptr, nullptr));
  game::PairLookup broken;
  broken.First = Range(nullptr, 0, 0);
  // The lower bound 5 is above the upper bound 2, so there is no range to clamp into and the call
  // throws.
  broken.Second = Range(nullptr, 5, 2);
  EXPECT_THROW(broken.ClampToPartner(nullptr, nullptr), engine::ArgumentException);
}

// A null object casts to null without complaint, while a live object of another type throws, so a
// wrong type is not mistaken for a missing object.
TEST_F(PairLookupTest, CastsViewObjectsThroughInterfaces) {
  engine::Object* none = nullptr;
  EXPECT_EQ(game::ObjectCastHelpers::As<game::MenuListController>(none), nullptr);
  engine::Object* list = MakeMenu(1, 0);
  EXPECT_NE(game::ObjectCastHelpers::As<game::MenuListController>(list), nullptr);
  EXPECT_THROW(game::ObjectCastHelpers::As<engine::Transform>(list), engine::InvalidCastException);
}

}  // namespace
