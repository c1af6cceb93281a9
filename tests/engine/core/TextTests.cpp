/*
 * Checks text helpers that take UTF-8 strings but measure and order them by UTF-16 code units.
 * Tables and literals use raw byte escapes, so malformed input can be written exactly. The
 * conversion tests go both ways and show where bad input turns into U+FFFD, and the last test
 * covers ASCII-only casing, trimming, splitting and affix checks.
 */
#include "engine/core/Text.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(TextTests, Utf16Length) {
  const struct {
    std::string utf8;
    size_t units;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"\xC3\xA9", 1},              // é
      {"\xF0\x9F\x98\x80", 2},      // 😀, a surrogate pair
      {"a\xC3\xA9\xF0\x9F\x98\x80", 4},
      {"\xFF", 1},                  // invalid byte: one U+FFFD
      {"\xE2\x82", 2},              // truncated sequence: one U+FFFD per byte
      {"\xC0\xAF", 2},              // overlong
      {"\xED\xA0\x80", 3},          // encoded surrogate
  };
  // Malformed bytes count one unit apiece, so a length is defined for bad input too and nothing
  // throws.
  for (const auto& c : cases) EXPECT_EQ(Text::Utf16Length(c.utf8), c.units) << c.utf8;
}

TEST(TextTests, CompareOrdinalUtf16) {
  const std::string bmpHigh = "\xEF\xBF\xBD";        // U+FFFD
  const std::string supplementary = "\xF0\x9F\x98\x80";  // U+1F600 = D83D DE00
  const struct {
    std::string a, b;
    int sign;
  } cases[] = {
      {"", "", 0},
      {"a", "a", 0},
      {"B", "a", -1},                 // ordinal, not culture order
      {"a", "ab", -1},
      {"ab", "a", 1},
      {supplementary, bmpHigh, -1},   // D83D < FFFD, though U+1F600 > U+FFFD
      {bmpHigh, supplementary, 1},
      {"\xE4\xB8\x80", supplementary, -1},       // U+4E00 < D83D
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x81", -1},  // same high surrogate, low decides
  };
  for (const auto& c : cases) {
    const int result = Text::CompareOrdinalUtf16(c.a, c.b);
    // Only the sign of the result is part of the contract, so it is reduced to -1, 0 or 1 before
    // comparing.
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
  }
}

TEST(TextTests, Utf16OrdinalLessSorts) {
  // Plain byte order would put EF BF BD before F0 9F 98 80. UTF-16 order reverses them, because
  // the surrogate D83D is below FFFD.
  std::vector<std::string> names = {"\xEF\xBF\xBD", "a", "\xF0\x9F\x98\x80", "B"};
  std::sort(names.begin(), names.end(), Utf16OrdinalLess{});
  EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "\xF0\x9F\x98\x80", "\xEF\xBF\xBD"}));
}

TEST(TextTests, Utf16RoundTrip) {
  const std::string text = "a\xC3\xA9\xE4\xB8\x80\xF0\x9F\x98\x80";
  const std::u16string utf16 = Text::ToUtf16(text);
  // Ten UTF-8 bytes, from sequences of 1, 2, 3 and 4 bytes, become five units.
  EXPECT_EQ(utf16, (std::u16string{u'a', 0x00E9, 0x4E00, 0xD83D, 0xDE00}));
  EXPECT_EQ(Text::FromUtf16(utf16), text);
  EXPECT_EQ(Text::ToUtf16("\xFF"), std::u16string(1, char16_t(0xFFFD)));
  // Replacement loses information, so malformed text does not survive a round trip.
  EXPECT_EQ(Text::FromUtf16(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");  // unpaired surrogate
}

TEST(TextTests, AsciiHelpers) {
  // The bytes C3 89 are an upper-case É and stay as they are: only A to Z are lowered.
  EXPECT_EQ(Text::ToLowerAscii("HeLLo \xC3\x89"), "hello \xC3\x89");
  EXPECT_EQ(Text::Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(Text::Trim("   "), "");
  EXPECT_EQ(Text::Split("a,,b", ','), (std::vector<std::string>{"a", "", "b"}));
  // Splitting never drops empty pieces: n separators give n + 1 parts, so empty input gives one
  // empty part.
  EXPECT_EQ(Text::Split("", ','), (std::vector<std::string>{""}));
  EXPECT_EQ(Text::Split("a,", ','), (std::vector<std::string>{"a", ""}));
  EXPECT_TRUE(Text::StartsWith("throwmerge", "throw"));
  EXPECT_TRUE(Text::EndsWith("throwmerge", "merge"));
}

}  // namespace
}  // namespace engine
