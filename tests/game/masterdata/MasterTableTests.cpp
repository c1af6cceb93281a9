// Table lookups: exact, nearest and range by key, row index access, key order and uniqueness.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/Text.h"
#include "game/masterdata/MasterTables.h"
#include "tests/game/masterdata/MasterTestRows.h"

namespace game {
namespace {

// Builds the table through the same sort the other tables here use, so a test may list its keys in
// any order. Repeated keys stay in the table as separate rows, which the uniqueness test depends
// on.
ObjectMasterTable TableOf(std::vector<std::string> keys) {
  std::vector<ObjectMaster> rows;
  for (const std::string& key : keys) rows.push_back(testing::MakeObject(key));
  return ObjectMasterTable(SortedByKey<ObjectMaster>(ShareRows(rows)));
}

// Turns a missing row into the text "(none)", so a lookup that finds nothing can sit in a case
// table beside real keys.
std::string Key(const ObjectMaster* row) { return row ? std::string(row->ID().View()) : std::string("(none)"); }

// Puts a space after each key, so an empty range gives "" while a row whose key is the empty text
// gives a lone space.
std::string Keys(const RowRange<ObjectMaster>& range) {
  std::string out;
  for (const ObjectMaster& row : range) out += std::string(row.ID().View()) + " ";
  return out;
}

TEST(MasterTable, FindClosestByIdAtAndBetweenKeys) {
  const ObjectMasterTable table = TableOf({"b", "d", "f"});
  // A key that is present is returned whichever way the flag points. Between two keys the flag
  // picks the side: "c" lies between "b" and "d", so true gives "b" and false gives "d". Past
  // either end there is a neighbour on one side only, so "g" finds "f" with true and nothing with
  // false.
  const struct {
    const char* key;
    bool selectLower;
    const char* expected;
  } cases[] = {
      {"d", true, "d"},  {"d", false, "d"},     {"c", true, "b"},      {"c", false, "d"},
      {"g", false, "(none)"}, {"g", true, "f"}, {"a", true, "(none)"}, {"a", false, "b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Key(table.FindClosestById(c.key, c.selectLower)), c.expected) << c.key << " lower=" << c.selectLower;
  }
}

TEST(MasterTable, FindRangeByIdAtAndBetweenKeys) {
  const ObjectMasterTable table = TableOf({"a", "b", "c", "e"});
  // Both bounds are inclusive and neither has to be a key: "b".."d" stops at "c" because the table
  // has no "d". Descending order reverses the rows but not the meaning of the bounds, and a
  // minimum above the maximum gives an empty range, not a swapped one.
  const struct {
    const char* minimum;
    const char* maximum;
    bool ascending;
    const char* expected;
  } cases[] = {
      {"b", "d", true, "b c "}, {"b", "d", false, "c b "}, {"a", "e", true, "a b c e "}, {"0", "z", false, "e c b a "},
      {"f", "z", true, ""},     {"0", "0", true, ""},      {"d", "b", true, ""},          {"c", "c", true, "c "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Keys(table.FindRangeById(c.minimum, c.maximum, c.ascending)), c.expected) << c.minimum << ".." << c.maximum;
  }
}

TEST(MasterTable, EmptyTableFindsNothing) {
  const ObjectMasterTable table({});
  const ObjectMaster* row = nullptr;
  EXPECT_EQ(table.Count(), 0);
  EXPECT_EQ(table.All().Count(), 0);
  EXPECT_FALSE(table.All().HasValue());
  EXPECT_EQ(table.FindById("a"), nullptr);
  EXPECT_FALSE(table.TryFindById("a", row));
  EXPECT_EQ(row, nullptr);
  EXPECT_EQ(table.FindClosestById("a", true), nullptr);
  EXPECT_EQ(table.FindClosestById("a", false), nullptr);
  EXPECT_EQ(table.FindRangeById("a", "z", true).Count(), 0);
}

TEST(MasterTable, KeysSortByUtf16CodeUnits) {
  // Upper-case before lower-case; a supplementary character (surrogates) before U+FF5E, which
  // UTF-8 byte order would reverse.
  const ObjectMasterTable table = TableOf({"a", "B", "\xEF\xBD\x9E", "\xF0\x9F\x8D\x8E", "Ba", ""});
  // The expected text opens with a space because the empty key sorts first and prints as nothing
  // before its separator.
  EXPECT_EQ(Keys(table.All()), " B Ba a \xF0\x9F\x8D\x8E \xEF\xBD\x9E ");
  // Compares addresses, so the lookup has to return the table's own row and not a copy. "B" is at
  // index 1 because the empty key holds index 0.
  EXPECT_EQ(table.FindById("B"), &table.All()[1]);
  EXPECT_EQ(table.FindById("b"), nullptr);
  EXPECT_EQ(Key(table.FindById("\xEF\xBD\x9E")), "\xEF\xBD\x9E");
  EXPECT_EQ(Key(table.FindById("")), "");
}

TEST(MasterTable, KeyOrderAgreesWithTheOrdinalComparisonOnAnyBytes) {
  // Pieces: ASCII, two-, three- and four-byte characters around the surrogate range, and bytes that
  // are not valid UTF-8.
  const std::vector<std::string> pieces{"a", "B", "~", "abcdefgh", "abcdefgi", "\xC3\xA9", "\xED\x9F\xBF", "\xEE\x80\x80",
                                        "\xEF\xBF\xBF", "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF", "\x80", "\xFF", "\xE2\x82"};
  // The fixed seed makes every run compare the same 20000 pairs, so a failure can be reproduced.
  std::mt19937 random(7);
  const auto make = [&] {
    std::string text;
    // Gives 0 to 8 pieces, so empty texts take part as well.
    const int parts = static_cast<int>(random() % 9);
    for (int i = 0; i < parts; ++i) text += pieces[random() % pieces.size()];
    return text;
  };
  // Only the sign of a comparison carries meaning here; the two functions may return different
  // magnitudes for the same order.
  const auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (int i = 0; i < 20000; ++i) {
    const std::string a = make();
    // About one pair in four has b starting with the whole of a. Independent random texts would
    // seldom test that a prefix sorts first, and when the added part is empty the pair is equal
    // and both functions must return zero.
    const std::string b = random() % 4 == 0 ? a + make() : make();
    ASSERT_EQ(sign(CompareKeys(a, b)), sign(engine::Text::CompareOrdinalUtf16(a, b))) << ::testing::PrintToString(a) << " vs "
                                                                                      << ::testing::PrintToString(b);
  }
}

TEST(MasterTable, NoneKeySortsFirstAndFindsTheNoneRow) {
  // The none row is listed second, so finding it at index 0 shows that the sort moved it there.
  std::vector<ObjectMaster> rows{testing::MakeObject("a"),
                                 ObjectMaster(InternedString::None(), true, 0, "n", "", 0, "", "", "", "")};
  const ObjectMasterTable table(SortedByKey<ObjectMaster>(ShareRows(rows)));
  EXPECT_TRUE(table.All()[0].ID().IsNone());
  // A default TextKey stands for none and matches the none row. The empty text on the next line is
  // a different key, and since no row has it the lookup returns null.
  EXPECT_EQ(table.FindById(TextKey()), &table.All()[0]);
  EXPECT_EQ(table.FindById(""), nullptr);
}

TEST(MasterTable, ElementAccessOutsideTheRangeThrows) {
  const ObjectMasterTable table = TableOf({"a", "b", "c"});
  EXPECT_EQ(table.All()[table.Count() - 1].ID(), "c");
  EXPECT_THROW(table.All()[table.Count()], engine::ArgumentOutOfRangeException);
  EXPECT_THROW(table.All()[-1], engine::ArgumentOutOfRangeException);
  // No key lies between "x" and "z", so the range is empty and even index 0 is out of bounds.
  EXPECT_THROW(table.FindRangeById("x", "z", true)[0], engine::ArgumentOutOfRangeException);
}

TEST(MasterTable, IntKeyedTableSearchesNumerically) {
  // The ids are chosen so that number order, -2, 3, 10, differs from text order, in which "10"
  // would come before "3".
  std::vector<ObjectSetMaster> rows{testing::MakeSet(10), testing::MakeSet(-2), testing::MakeSet(3)};
  const ObjectSetMasterTable table(SortedByKey<ObjectSetMaster>(ShareRows(rows)));
  EXPECT_EQ(table.All()[0].ID(), -2);
  EXPECT_EQ(table.FindById(3)->ID(), 3);
  // 4 lies between 3 and 10, and false asks for the upper neighbour.
  EXPECT_EQ(table.FindClosestById(4, false)->ID(), 10);
  EXPECT_EQ(table.FindRangeById(-5, 5, false).Count(), 2);
}

TEST(MasterTable, ValidateUniqueAddsOneFailurePerRepeat) {
  const ObjectMasterTable table = TableOf({"a", "dup", "dup", "dup", "z"});
  ValidationReport report;
  table.ValidateUnique(report, "objects");
  // The first "dup" counts as the original, so three equal keys give two failures.
  ASSERT_EQ(report.Failures().size(), 2u);
  EXPECT_EQ(report.Failures()[0].rowType, "ObjectMaster");
  EXPECT_NE(report.Failures()[0].message.find("dup"), std::string::npos);
  // Row 1 holds the first "dup" and row 2 the first repeat, so the failure must point at the
  // repeat. Comparing pointers tells the equal-keyed rows apart.
  EXPECT_EQ(report.Failures()[0].row.get(), table.Rows()[2].get());
}

TEST(MasterTable, EqualTextsShareOneInternedString) {
  const InternedString a("shared text");
  // Joined at run time, so this text starts out in different storage from the literal above. Equal
  // data pointers can then only come from interning.
  const InternedString b(std::string("shared") + " text");
  EXPECT_EQ(a.View().data(), b.View().data());
  EXPECT_NE(InternedString(""), InternedString::None());
}

}  // namespace
}  // namespace game
