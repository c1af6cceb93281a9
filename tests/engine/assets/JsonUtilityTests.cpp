// JsonUtility: compact JSON in declaration order, overwrite semantics, serialisation callbacks and
// errors that say where.

#include <gtest/gtest.h>

#include "engine/assets/JsonUtility.h"
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/rx/ReactiveProperty.h"

namespace {

// Pins the exact text JsonUtility writes and how it reads that text back, through small structs
// that list their members in Reflect. One Reflect serves both directions, and the order of its
// Field calls is the key order in the expected strings, so renaming, adding or moving a Field call
// changes what the tests must expect. Record covers plain values, arrays and engine structs,
// Mirrored and Outer count the serialisation callbacks, and Holder and Counted cover shared
// pointers and reactive properties.
struct Record {
  int32_t Score = 0;
  std::string Name;
  bool Flag = false;
  float Ratio = 0.1f;
  int64_t Stamp = 0;
  std::vector<int32_t> Lineup;
  std::array<engine::Vector2, 2> Sizes{engine::Vector2(1920, 1080), engine::Vector2(1920, 1080)};
  engine::Color Tint = engine::Color(1, 0, 0, 1);
  void Reflect(engine::Reflector& r) {
    r.Field("Score", Score);
    r.Field("Name", Name);
    r.Field("Flag", Flag);
    r.Field("Ratio", Ratio);
    r.Field("Stamp", Stamp);
    r.Field("Lineup", Lineup);
    r.Field("Sizes", Sizes);
    r.Field("Tint", Tint);
  }
};

// Mirrors a value into a serialised field, like the serialisable dictionaries do.
struct Mirrored {
  // Not passed to Field, so it reaches the JSON only through m_stored and the two callbacks.
  int value = 0;
  int m_stored = 0;
  int before = 0, after = 0;
  void OnBeforeSerialize() {
    ++before;
    m_stored = value;
  }
  // Without this copy a read would set m_stored to 8, say, and leave value at 0.
  void OnAfterDeserialize() {
    ++after;
    value = m_stored;
  }
  void Reflect(engine::Reflector& r) { r.Field("m_stored", m_stored); }
};

struct Outer {
  Mirrored inner;
  std::vector<Mirrored> list;
  void Reflect(engine::Reflector& r) {
    r.Field("inner", inner);
    r.Field("list", list);
  }
};

TEST(JsonUtilityTest, ToJsonIsCompactInDeclarationOrderWithShortestFloats) {
  Record r;
  r.Score = 5;
  r.Name = "a\"b";
  r.Lineup = {28, 27};
  // Needs more than 32 bits, so a narrowed write would show up as a different number.
  r.Stamp = 1700000000123;
  EXPECT_EQ(engine::JsonUtility::ToJson(r),
            R"({"Score":5,"Name":"a\"b","Flag":false,"Ratio":0.1,"Stamp":1700000000123,"Lineup":[28,27],)"
            R"("Sizes":[{"x":1920.0,"y":1080.0},{"x":1920.0,"y":1080.0}],"Tint":{"r":1.0,"g":0.0,"b":0.0,"a":1.0}})");
}

TEST(JsonUtilityTest, RoundTripAndOverwriteLeavesAbsentMembersUnchanged) {
  Record r;
  r.Score = -3;
  r.Name = "名前";
  r.Flag = true;
  r.Ratio = 0.3f;
  r.Lineup = {1, 2, 3};
  r.Sizes[1] = engine::Vector2(1280, 720);
  const Record back = engine::JsonUtility::FromJson<Record>(engine::JsonUtility::ToJson(r));
  // Record has no equality operator, so the two objects are compared by their JSON.
  EXPECT_EQ(engine::JsonUtility::ToJson(back), engine::JsonUtility::ToJson(r));
  EXPECT_EQ(back.Sizes[1], engine::Vector2(1280, 720));

  Record target;
  target.Name = "kept";
  target.Lineup = {9};
  // The unknown key is skipped without an error. In Sizes, the first element sets x to 5 and keeps
  // its default y of 1080.
  engine::JsonUtility::FromJsonOverwrite(R"({"Score": 7, "Unknown": [1, 2], "Sizes": [{"x": 5}, {}]})", target);
  EXPECT_EQ(target.Score, 7);
  EXPECT_EQ(target.Name, "kept");
  EXPECT_EQ(target.Lineup, std::vector<int32_t>{9});
  EXPECT_EQ(target.Sizes[0], engine::Vector2(5, 1080));  // absent members of a nested value kept too
}

TEST(JsonUtilityTest, CallbacksRunBeforeWritingAndAfterReadingAtEveryLevel) {
  Outer o;
  o.inner.value = 4;
  // Element 0 stays at its default, which is why the text holds a 0 before the 6.
  o.list.resize(2);
  o.list[1].value = 6;
  EXPECT_EQ(engine::JsonUtility::ToJson(o), R"({"inner":{"m_stored":4},"list":[{"m_stored":0},{"m_stored":6}]})");
  EXPECT_EQ(o.inner.before, 1);
  EXPECT_EQ(o.list[1].before, 1);
  Outer back = engine::JsonUtility::FromJson<Outer>(R"({"inner":{"m_stored":8},"list":[{"m_stored":2}]})");
  EXPECT_EQ(back.inner.value, 8);
  EXPECT_EQ(back.inner.after, 1);
  ASSERT_EQ(back.list.size(), 1u);
  EXPECT_EQ(back.list[0].value, 2);
}

TEST(JsonUtilityTest, BadTextThrowsNamingThePosition) {
  struct Case {
    const char* text;
    const char* expected;
  };
  for (const Case& c : {Case{"{\"Score\": 1,\n \"Name\": }", "line 2, column 10"}, Case{"", "malformed JSON"},
                        Case{"[1, 2]", "expected an object"}, Case{R"({"Score": "five"})", "/Score: wrong field type"},
                        Case{R"({"Score": 4294967296})", "/Score: value 4294967296 out of range"},
                        Case{R"({"Lineup": [1, "x"]})", "/Lineup/1: wrong field type"},
                        Case{R"({"Sizes": [{}, {}, {}]})", "/Sizes: wrong field type: expected an array of 2"}}) {
    Record r;
    try {
      engine::JsonUtility::FromJsonOverwrite(c.text, r);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << c.text;
    } catch (const engine::ArgumentException& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

struct Counted {
  std::string Id;
  engine::rx::ReactiveProperty<int32_t> Counter;
  void Reflect(engine::Reflector& r) {
    r.Field("Id", Id);
    r.Field("Counter", Counter);
  }
};

struct Holder {
  std::shared_ptr<std::vector<int32_t>> List = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{1, 2});
  std::vector<std::shared_ptr<Counted>> Records;
  // Stays null here, yet is written as a default Counted, so a round trip turns null into an
  // object.
  std::shared_ptr<Counted> Missing;
  void Reflect(engine::Reflector& r) {
    r.Field("List", List);
    r.Field("Records", Records);
    r.Field("Missing", Missing);
  }
};

TEST(JsonUtilityTest, SharedPointersAreTheirPointeeAndReadAsNewObjects) {
  Holder h;
  h.Records.push_back(std::make_shared<Counted>());
  h.Records[0]->Id = "a";
  h.Records[0]->Counter.SetValue(3);
  const std::string text = engine::JsonUtility::ToJson(h);
  EXPECT_EQ(text, R"({"List":[1,2],"Records":[{"Id":"a","Counter":{"value":3}}],"Missing":{"Id":"","Counter":{"value":0}}})");

  // A held list keeps its contents: the read gives the holder a new one.
  std::shared_ptr<std::vector<int32_t>> held = h.List;
  engine::JsonUtility::FromJsonOverwrite(R"({"List":[7]})", h);
  EXPECT_EQ(*h.List, std::vector<int32_t>{7});
  EXPECT_EQ(*held, (std::vector<int32_t>{1, 2}));
  EXPECT_NE(held, h.List);

  // An absent member keeps the object; the counter's subscribers see a read.
  std::vector<int32_t> seen;
  // Skip(1) drops the current value 3, delivered on subscribing, so seen holds just the 9 set by
  // the read.
  auto sub = h.Records[0]->Counter.Skip(1).Subscribe([&](const int32_t& v) { seen.push_back(v); });
  engine::JsonUtility::FromJsonOverwrite(R"({"Counter":{"value":9}})", *h.Records[0]);
  EXPECT_EQ(seen, std::vector<int32_t>{9});
  sub->Dispose();
  const Holder back = engine::JsonUtility::FromJson<Holder>(text);
  ASSERT_EQ(back.Records.size(), 1u);
  EXPECT_EQ(back.Records[0]->Counter.Value(), 3);
  ASSERT_TRUE(back.Missing);
  EXPECT_EQ(back.Missing->Id, "");
  // A reactive property is written as an object with a value member, so a bare 5 doesn't match.
  EXPECT_THROW(engine::JsonUtility::FromJson<Holder>(R"({"Records":[{"Counter":5}]})"), engine::ArgumentException);
}

}  // namespace
