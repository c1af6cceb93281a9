// The serializable dictionaries: round trips, duplicate keys and unequal lengths.

#include <gtest/gtest.h>

#include "engine/core/Color.h"
#include "game/framework/SerializableDictionary.h"
#include "game/framework/SerializableStringDictionary.h"

namespace {

using StringDict = game::SerializableDictionary<std::string, std::string>;

// Writes the serialized arrays of a dictionary as a reader would leave them.
class ArrayWriter : public engine::Reflector {
 public:
  std::vector<std::vector<std::string>> arrays;
  size_t next = 0;
  void OnArray(const char*, const engine::ArrayField& field) override {
    auto& values = arrays[next++];
    field.Resize(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
      current = &values[i];
      field.Element(i, *this);
    }
  }
  void OnValue(const char*, const engine::ValueField& field) override {
    if (field.kind == engine::FieldKind::String) *static_cast<std::string*>(field.data) = *current;
  }
  const std::string* current = nullptr;
};

template <class D>
void Read(D& dict, std::vector<std::string> keys, std::vector<std::string> values) {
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
  EXPECT_TRUE(copy.SerializedArraysAreNone());
}

TEST(SerializableDictionaryTest, DuplicatesAndUnequalLengthsDifferBetweenTheTwoKinds) {
  StringDict last;
  Read(last, {"k", "k"}, {"1", "2"});
  EXPECT_EQ(last.At("k"), "2");
  game::SerializableStringDictionary first;
  Read(first, {"k", "k"}, {"1", "2"});
  EXPECT_EQ(first.At("k"), "1");

  StringDict unchanged;
  unchanged.Set("x", "y");
  Read(unchanged, {"a", "b", "c"}, {"1", "2"});
  EXPECT_EQ(unchanged.Count(), 1u);
  game::SerializableStringDictionary paired;
  Read(paired, {"a", "b", "c"}, {"1", "2"});
  EXPECT_EQ(paired.Count(), 2u);
  EXPECT_EQ(paired.SerializedKeys().size(), 3u);  // lists stay as read
}

TEST(SerializableDictionaryTest, EmptyDictionaryAndStorageValues) {
  StringDict empty;
  empty.OnBeforeSerialize();
  EXPECT_TRUE(empty.SerializedKeys().empty());
  game::SerializableStorageDictionary<std::string, std::vector<engine::Color>> colors;
  colors.Set("sky", {engine::Color(0, 0, 1, 1), engine::Color(1, 1, 1, 1)});
  colors.OnBeforeSerialize();
  ASSERT_EQ(colors.SerializedValues().size(), 1u);
  EXPECT_EQ(colors.SerializedValues()[0].Data.size(), 2u);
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
  EXPECT_EQ(d.Count(), 0u);
}

}  // namespace
