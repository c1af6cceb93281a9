// The serializable dictionaries: round trips, duplicate keys and unequal lengths.

#include <gtest/gtest.h>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "game/framework/SerializableDictionary.h"
#include "game/framework/SerializableStringDictionary.h"

namespace {

using StringDict = game::SerializableDictionary<std::string, std::string>;
using ObjectColorDictionary = game::SerializableDictionary<engine::Ref<engine::Object>, engine::Color>;

// Writes the serialized arrays of a dictionary as a reader would leave them.
class ArrayWriter : public engine::Reflector {
 public:
  // Holds the key array first and the value array second, in the order the dictionary visits its
  // fields.
  std::vector<std::vector<std::string>> arrays;
  size_t next = 0;
  void OnArray(const char*, const engine::ArrayField& field) override {
    // Arrays are matched by visiting order, not by name, so a dictionary must not visit more of
    // them than were supplied.
    auto& values = arrays[next++];
    field.Resize(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
      // Must be set before Element, which calls back into OnValue to store this text.
      current = &values[i];
      field.Element(i, *this);
    }
  }
  void OnValue(const char*, const engine::ValueField& field) override {
    // The cast is valid only for string fields; fields of other kinds are left alone.
    if (field.kind == engine::FieldKind::String) *static_cast<std::string*>(field.data) = *current;
  }
  const std::string* current = nullptr;
};

template <class D>
void Read(D& dict, std::vector<std::string> keys, std::vector<std::string> values) {
  // Follows the order of a real load: Reflect fills the arrays, then OnAfterDeserialize turns them
  // into entries. Each writer serves one read, because its position is not reset.
  ArrayWriter w;
  w.arrays = {std::move(keys), std::move(values)};
  dict.Reflect(w);
  dict.OnAfterDeserialize();
}

TEST(SerializableDictionaryTest, RoundTripClearsTheArraysAfterReading) {
  StringDict d;
  d.Set("a", "1");
  d.Set("b", "2");
  d.OnBeforeSerialize();
  EXPECT_EQ(d.SerializedKeys(), (std::vector<std::string>{"a", "b"}));
  StringDict copy;
  Read(copy, d.SerializedKeys(), d.SerializedValues());
  EXPECT_EQ(copy.Count(), 2u);
  EXPECT_EQ(copy.At("b"), "2");
  // The arrays are only a carrier for loading, so they are dropped once the entries exist.
  EXPECT_TRUE(copy.SerializedArraysAreNone());
}

TEST(SerializableDictionaryTest, DuplicatesAndUnequalLengthsDifferBetweenTheTwoKinds) {
  StringDict last;
  Read(last, {"k", "k"}, {"1", "2"});
  // This kind writes each pair over the one before, so the later "2" wins; the string dictionary
  // below keeps the first value, "1".
  EXPECT_EQ(last.At("k"), "2");
  game::SerializableStringDictionary first;
  Read(first, {"k", "k"}, {"1", "2"});
  EXPECT_EQ(first.At("k"), "1");

  StringDict unchanged;
  unchanged.Set("x", "y");
  Read(unchanged, {"a", "b", "c"}, {"1", "2"});
  // With three keys and two values the whole read is ignored, and the old entry "x" stays.
  EXPECT_EQ(unchanged.Count(), 1u);
  game::SerializableStringDictionary paired;
  Read(paired, {"a", "b", "c"}, {"1", "2"});
  // The string dictionary pairs up to the shorter length instead: a and b get values, c has no
  // partner and is left out.
  EXPECT_EQ(paired.Count(), 2u);
  EXPECT_EQ(paired.SerializedKeys().size(), 3u);  // lists stay as read
}

// Present arrays replace the entries, empty ones included; absent arrays (a reader that has none
// for the fields) change nothing.
TEST(SerializableDictionaryTest, PresentArraysReplaceTheEntriesEvenWhenEmpty) {
  const struct Case {
    const char* name;
    // Tells an empty array from one that was never read, which is the difference between clearing
    // the entries and keeping them.
    bool present;
    std::vector<std::string> keys, values;
    std::vector<std::string> expectedKeys;
  } cases[] = {
      {"two empty arrays", true, {}, {}, {}},
      {"one pair", true, {"n"}, {"1"}, {"n"}},
      {"no arrays", false, {}, {}, {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StringDict d;
    d.Set("a", "1");
    d.Set("b", "2");
    if (c.present) {
      Read(d, c.keys, c.values);
    } else {
      engine::Reflector visitor;  // visits the fields without data for them
      d.Reflect(visitor);
      d.OnAfterDeserialize();
    }
    std::vector<std::string> keys;
    for (const auto& [k, v] : d) keys.push_back(k);
    EXPECT_EQ(keys, c.expectedKeys);
  }
}

// Gives the key array {object, none} and the value array two default colours.
class NoneKeyReader : public engine::Reflector {
 public:
  engine::Object* object = nullptr;
  void OnArray(const char*, const engine::ArrayField& field) override {
    field.Resize(2);
    for (size_t i = 0; i < 2; ++i) field.Element(i, *this);
  }
  void OnRef(const char*, const engine::RefField& field) override {
    if (object) field.Set(object);
    // Only the first key receives the object. Clearing it here leaves the second key none, which
    // is the case under test.
    object = nullptr;
  }
};

TEST(SerializableDictionaryTest, ANoneKeyFailsTheReadAndKeepsTheEntries) {
  engine::testing::TestWorld world;
  engine::GameObject* go = engine::GameObject::Create("key");
  ObjectColorDictionary d;
  d.Set(engine::Ref<engine::Object>(go), engine::Color(1, 0, 0, 1));
  NoneKeyReader reader;
  reader.object = go;
  d.Reflect(reader);
  // The first pair is valid and the second is not, so the entries may be replaced only after the
  // full set of keys has been accepted.
  EXPECT_THROW(d.OnAfterDeserialize(), engine::ArgumentNullException);
  EXPECT_EQ(d.Count(), 1u);
  // The first pair read has the same key as the stored entry, so the count alone would not show an
  // overwritten value.
  EXPECT_EQ(d.At(engine::Ref<engine::Object>(go)).r, 1.0f);
  d.Clear();
}

TEST(SerializableDictionaryTest, EmptyDictionaryAndStorageValues) {
  StringDict empty;
  empty.OnBeforeSerialize();
  EXPECT_TRUE(empty.SerializedKeys().empty());
  game::SerializableStorageDictionary<std::string, std::vector<engine::Color>> colors;
  colors.Set("sky", {engine::Color(0, 0, 1, 1), engine::Color(1, 1, 1, 1)});
  colors.OnBeforeSerialize();
  ASSERT_EQ(colors.SerializedValues().size(), 1u);
  // Each list is wrapped in a storage object whose Data member holds the two colours.
  EXPECT_EQ(colors.SerializedValues()[0].Data.size(), 2u);
  // Clear removes the entries but not the serialized arrays, so they can be rebuilt from those.
  colors.Clear();
  colors.OnAfterDeserialize();  // rebuilt from the storage objects
  EXPECT_EQ(colors.At("sky").size(), 2u);
  EXPECT_EQ(colors.At("sky")[0].b, 1.0f);
}

TEST(SerializableDictionaryTest, CopyFromEmptiesFirstAndRejectsNone) {
  StringDict d;
  d.Set("old", "1");
  engine::Dictionary<std::string, std::string> other;
  other.Set("new", "2");
  d.CopyFrom(&other);
  EXPECT_FALSE(d.ContainsKey("old"));
  EXPECT_THROW(d.CopyFrom(nullptr), engine::NullReferenceException);
  // The entries are emptied before the argument is looked at, so a failed copy loses the old
  // content: "new" is gone as well.
  EXPECT_EQ(d.Count(), 0u);
}

}  // namespace
