// JsonUtility: compact JSON in declaration order, overwrite semantics, serialisation callbacks and
// errors that say where.

#include <gtest/gtest.h>

#include "engine/assets/JsonUtility.h"
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

namespace {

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
  int value = 0;
  int m_stored = 0;
  int before = 0, after = 0;
  void OnBeforeSerialize() {
    ++before;
    m_stored = value;
  }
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
  EXPECT_EQ(engine::JsonUtility::ToJson(back), engine::JsonUtility::ToJson(r));
  EXPECT_EQ(back.Sizes[1], engine::Vector2(1280, 720));

  Record target;
  target.Name = "kept";
  target.Lineup = {9};
  engine::JsonUtility::FromJsonOverwrite(R"({"Score": 7, "Unknown": [1, 2], "Sizes": [{"x": 5}, {}]})", target);
  EXPECT_EQ(target.Score, 7);
  EXPECT_EQ(target.Name, "kept");
  EXPECT_EQ(target.Lineup, std::vector<int32_t>{9});
  EXPECT_EQ(target.Sizes[0], engine::Vector2(5, 1080));  // absent members of a nested value kept too
}

TEST(JsonUtilityTest, CallbacksRunBeforeWritingAndAfterReadingAtEveryLevel) {
  Outer o;
  o.inner.value = 4;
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
      ADD_FAILURE() << c.text;
    } catch (const engine::ArgumentException& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

}  // namespace
