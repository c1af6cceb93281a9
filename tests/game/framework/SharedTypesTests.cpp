// Pairs and the flag text table.

#include <gtest/gtest.h>

#include <string>

#include "game/framework/AnonymousPair.h"
#include "game/framework/FlagTextTable.h"

namespace {

// Checks that pairs compare, hash and print by their two members, and that the flag text table has
// a fixed set of keys and gives an empty text for 0 and 3.
TEST(AnonymousPairTest, EqualPairsHashAlike) {
  game::AnonymousPair<int, std::string> a(1, "x"), b(1, "x"), c(2, "x");
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  EXPECT_FALSE(a == c);
  EXPECT_EQ(a.ToString(), "{ First = 1, Second = x }");
}

// A none text member gives an empty text, in either position.
TEST(AnonymousPairTest, ANoneTextMemberGivesAnEmptyText) {
  const char* none = nullptr;
  const struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {game::AnonymousPair<const char*, int>(none, 3).ToString(), "{ First = , Second = 3 }"},
      {game::AnonymousPair<int, const char*>(4, none).ToString(), "{ First = 4, Second =  }"},
      {game::AnonymousPair<const char*, const char*>("a", none).ToString(), "{ First = a, Second =  }"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
  using NoneFirst = game::AnonymousPair<const char*, int>;
  // Hashing must cope with the null pointer and give the same result for two equal pairs.
  EXPECT_EQ(NoneFirst(none, 3).GetHashCode(), NoneFirst(none, 3).GetHashCode());
}

TEST(FlagTextTableTest, HoldsExactlyThirteenKeys) {
  const auto& texts = game::FlagTextTable::Texts();
  EXPECT_EQ(texts.size(), 13u);
  // The powers of two from 1 to 1024 make eleven keys, and 10 is a twelfth that is no single bit.
  for (int bit = 1; bit <= 1024; bit <<= 1) EXPECT_TRUE(texts.count(bit)) << bit;
  EXPECT_TRUE(texts.count(10));
  EXPECT_EQ(game::FlagTextTable::TextOf(0), "");
  // 3 is 1 and 2 combined, yet their texts are not joined; a value is looked up as a whole.
  EXPECT_EQ(game::FlagTextTable::TextOf(3), "");
}

}  // namespace
