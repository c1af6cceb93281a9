// The general helpers: hierarchy walks, collections, versions, ranges, dates and rectangles.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/testing/TestWorld.h"
#include "game/framework/CollectionExtensions.h"
#include "game/framework/GameObjectExtensions.h"
#include "game/framework/StringExtensions.h"
#include "game/framework/ValueExtensions.h"

namespace {

// Calls the framework's small helpers directly and compares their results, with tables where
// several inputs share one check. Tests that create game objects first set up a test world to hold
// them. Lazy sequences are checked by recording when elements are read and when they come out,
// because equal contents would not reveal reading ahead. The random picker is checked by comparing
// generator states around calls that must not draw.
TEST(ExtensionsTest, LayersAndChildSearchWalkDepthFirst) {
  engine::testing::TestWorld world;
  auto* root = engine::GameObject::Create("root");
  auto* a = engine::GameObject::Create("a");
  auto* deep = engine::GameObject::Create("target");
  auto* later = engine::GameObject::Create("target");
  auto* twin = engine::GameObject::Create("root");
  // Two branches hang under root: a with the first "target", and the second "target" with another
  // "root" below it. Depth-first search meets the deeper target first, where a breadth-first one
  // would return the nearer.
  a->GetTransform()->SetParent(root->GetTransform());
  deep->GetTransform()->SetParent(a->GetTransform());
  later->GetTransform()->SetParent(root->GetTransform());
  twin->GetTransform()->SetParent(later->GetTransform());
  game::GameObjectExtensions::SetLayerRecursively(root, 7);
  EXPECT_EQ(deep->Layer(), 7);
  EXPECT_EQ(twin->Layer(), 7);
  using game::TransformExtensions::FindChildRecursive;
  EXPECT_EQ(FindChildRecursive(root->GetTransform(), "target"), deep->GetTransform());
  // The search begins below the given transform, so it passes over the start, which has the same
  // name, and finds the lower one.
  EXPECT_EQ(FindChildRecursive(root->GetTransform(), "root"), twin->GetTransform());
  EXPECT_EQ(FindChildRecursive(root->GetTransform(), "none"), nullptr);
  auto* t = game::GameObjectExtensions::GetOrAddComponent<engine::Transform>(root);
  EXPECT_EQ(t, root->GetTransform());
}

// The two types differ in name and inheritance alone, so a match on the derived one can only come
// from the base type being accepted.
class ProbeBase : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(ProbeBase)
};
class ProbeDerived : public ProbeBase {
 public:
  ENGINE_TYPE_NAME(ProbeDerived)
};

// Both forms find a component of a derived type and add nothing; without one both add the type.
TEST(ExtensionsTest, GetOrAddComponentFindsDerivedComponentsInBothForms) {
  engine::testing::TestWorld world;
  // The form by name needs this entry to find the type. The derived type is added through its
  // template argument and needs none.
  engine::TypeRegistry::Register<ProbeBase>("ProbeBase");
  using game::GameObjectExtensions::GetOrAddComponent;
  const struct Case {
    const char* name;
    bool byName;
    bool withDerived;
  } cases[] = {{"typed, derived present", false, true},
               {"by name, derived present", true, true},
               {"typed, none present", false, false},
               {"by name, none present", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* go = engine::GameObject::Create("probe");
    ProbeDerived* derived = c.withDerived ? go->AddComponent<ProbeDerived>() : nullptr;
    // Taken after the derived component is added, so the checks count what the helper itself adds,
    // whatever the object held before.
    const size_t before = go->Components().size();
    engine::Component* got = c.byName ? GetOrAddComponent(go, "ProbeBase") : GetOrAddComponent<ProbeBase>(go);
    if (c.withDerived) {
      EXPECT_EQ(got, derived);
      EXPECT_EQ(go->Components().size(), before);
    } else {
      // typeid sees the dynamic type, so a component of a derived type would fail here. A null
      // result would throw std::bad_typeid.
      EXPECT_EQ(typeid(*got), typeid(ProbeBase));
      EXPECT_EQ(go->Components().size(), before + 1);
    }
  }
}

// Each element comes out only after its successor has been read from the source.
TEST(ExtensionsTest, SkipLastElementReadsTheSuccessorBeforeYielding) {
  const struct Case {
    std::vector<char> source;
    std::vector<std::string> order;
  } cases[] = {
      {{'a', 'b', 'c'}, {"read a", "read b", "yield a", "read c", "yield b"}},
      {{'a'}, {"read a"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source.begin(), c.source.end()));
    std::vector<std::string> order;
    // Do calls back as an element is pulled through it, which puts reads and yields into one
    // ordered list. For a, b, c the end of the source follows the read of c, so c is not yielded.
    auto reading = game::CollectionExtensions::Do(c.source, [&](char e) { order.push_back(std::string("read ") + e); });
    for (char e : game::CollectionExtensions::SkipLastElement(reading)) order.push_back(std::string("yield ") + e);
    EXPECT_EQ(order, c.order);
  }
}

TEST(ExtensionsTest, PickWeightedIndexTable) {
  // Index 1 holds the whole weight, so the result does not depend on the seed; the loop shows that
  // zero weights are not picked at either end.
  engine::Random::InitState(5);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(game::CollectionExtensions::PickWeightedIndex({0, 5, 0}), 1);
  const auto before = engine::Random::GetState();
  EXPECT_EQ(game::CollectionExtensions::PickWeightedIndex({7}), 0);
  EXPECT_EQ(game::CollectionExtensions::PickWeightedIndex({}), -1);
  const auto after = engine::Random::GetState();
  EXPECT_EQ(before.s0, after.s0);  // no draw for one or no weight
  // A total weight of 0 gives the last index, unlike an empty list, which gives -1.
  EXPECT_EQ(game::CollectionExtensions::PickWeightedIndex({0, 0}), 1);
}

TEST(ExtensionsTest, CollectionsAndDictionaries) {
  std::vector<char> abc{'a', 'b', 'c'};
  std::vector<char> firstTwo;
  for (char c : game::CollectionExtensions::SkipLastElement(abc)) firstTwo.push_back(c);
  EXPECT_EQ(firstTwo, (std::vector<char>{'a', 'b'}));
  std::vector<char> one{'a'};
  EXPECT_TRUE(std::ranges::empty(game::CollectionExtensions::SkipLastElement(one)));
  int seen = 0;
  auto lazy = game::CollectionExtensions::Do(abc, [&](char) { ++seen; });
  // Building the sequence reads nothing; the callback runs during the loop, once for each of the
  // three elements.
  EXPECT_EQ(seen, 0);
  for (char c : lazy) (void)c;
  EXPECT_EQ(seen, 3);
  std::queue<int> q;
  // front() on an empty std::queue is undefined behaviour, so the helper has to test for emptiness
  // and return a default value with false.
  EXPECT_EQ(game::CollectionExtensions::TryDequeue(q), (std::pair<int, bool>{0, false}));
  EXPECT_TRUE(q.empty());
  engine::Dictionary<std::string, int> d;
  // The result tells whether the key was new, not whether the value was stored: the second call
  // returns false and still replaces 1 with 2.
  EXPECT_TRUE(game::DictionaryExtensions::AddOrSet(d, std::string("k"), 1));
  EXPECT_FALSE(game::DictionaryExtensions::AddOrSet(d, std::string("k"), 2));
  EXPECT_EQ(d.At("k"), 2);
  EXPECT_FALSE(game::DictionaryExtensions::TryAdd(d, std::string("k"), 3));
  std::vector<int>* absent = nullptr;
  // The two helpers differ on null: it counts as null-or-empty, but not as empty.
  EXPECT_TRUE(game::ArrayExtensions::IsNullOrEmpty(absent));
  EXPECT_FALSE(game::ArrayExtensions::IsEmpty(absent));
}

TEST(ExtensionsTest, CompareVersionParsesStrictly) {
  using game::StringExtensions::CompareVersion;
  // Components compare as numbers, 2 below 10, where text would put "1.10" first. A version with
  // fewer components sorts lower, even "2" against "1.10".
  EXPECT_LT(CompareVersion("1.2", "1.10"), 0);
  EXPECT_EQ(CompareVersion("1.2", "1.2.0"), -1);
  EXPECT_EQ(CompareVersion("2", "1.10"), -1);
  EXPECT_EQ(CompareVersion("1.2", "1.2"), 0);
  // A letter, a missing last component and a suffix after digits are refused, not read as 0 or cut
  // off.
  EXPECT_THROW(CompareVersion("1.x", "1.2"), engine::FormatException);
  EXPECT_THROW(CompareVersion("1.", "1.2"), engine::FormatException);
  EXPECT_THROW(CompareVersion("1.2b", "1.20"), engine::FormatException);
}

TEST(ExtensionsTest, TrimEndRangesDatesAndRects) {
  std::string s = "a--";
  EXPECT_EQ(game::StringExtensions::TrimEnd(s, '-'), "a");
  std::string dashes = "--";
  EXPECT_EQ(game::StringExtensions::TrimEnd(dashes, '-'), "");
  // The bounds may come in either order, so 5 lies between 10 and 0. The upper bound is excluded:
  // 10 is outside 0 to 10.
  EXPECT_TRUE(game::ValueExtensions::IsInRange(5, 10, 0));
  EXPECT_FALSE(game::ValueExtensions::IsInRange(10, 0, 10));
  EXPECT_EQ(game::DateTimeExtensions::FromUnixTimeMilliseconds(0), game::DateTimeExtensions::UnixEpoch);
  // Too many milliseconds for the date type must throw, not wrap round to some other date.
  EXPECT_THROW(game::DateTimeExtensions::FromUnixTimeMilliseconds(INT64_MAX / 2), engine::ArgumentOutOfRangeException);
  const engine::Rect bounds(0, 0, 10, 10);
  EXPECT_EQ(game::RectExtensions::GetOffsetInto(engine::Rect(2, 2, 3, 3), bounds), engine::Vector2(0, 0));
  // The rectangle spans -2 to 1 across and 8 to 11 down its second axis. Moving it by 2 and by -1
  // brings both spans inside 0 to 10; one that already fits needs no move.
  EXPECT_EQ(game::RectExtensions::GetOffsetInto(engine::Rect(-2, 8, 3, 3), bounds), engine::Vector2(2, -1));
}

}  // namespace
