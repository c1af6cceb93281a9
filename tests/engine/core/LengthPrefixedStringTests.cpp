// The length-prefixed string form: prefix sizes at the 7-bit boundaries, the exact bytes, trailing
// bytes left alone, and every kind of damaged input refused with a FormatException.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/LengthPrefixedString.h"

using engine::LengthPrefixedString;

namespace {

TEST(LengthPrefixedStringTest, PrefixSizesAtTheSevenBitBoundaries) {
  struct Case {
    uint32_t count;
    size_t prefixBytes;
  };
  for (const Case c : {Case{0, 1}, Case{127, 1}, Case{128, 2}, Case{16383, 2}, Case{16384, 3}, Case{2097152, 4},
                       Case{268435456, 5}}) {
    const std::string prefix = LengthPrefixedString::EncodeLength(c.count);
    EXPECT_EQ(prefix.size(), c.prefixBytes) << c.count;
    for (size_t i = 0; i + 1 < prefix.size(); ++i) EXPECT_TRUE(static_cast<uint8_t>(prefix[i]) & 0x80) << c.count;
    EXPECT_FALSE(static_cast<uint8_t>(prefix.back()) & 0x80) << c.count;
  }
  EXPECT_EQ(LengthPrefixedString::EncodeLength(300), std::string("\xAC\x02", 2));
  EXPECT_EQ(LengthPrefixedString::Encode("abc"), std::string("\x03" "abc"));
}

TEST(LengthPrefixedStringTest, RoundTripsAndIgnoresTrailingBytes) {
  for (size_t n : {0u, 127u, 128u, 16383u, 16384u}) {
    const std::string text(n, 'k');
    const std::string encoded = LengthPrefixedString::Encode(text);
    size_t consumed = 0;
    EXPECT_EQ(LengthPrefixedString::Decode(encoded + "trailing\x01", &consumed), text) << n;
    EXPECT_EQ(consumed, encoded.size()) << n;
  }
  EXPECT_EQ(LengthPrefixedString::Decode(LengthPrefixedString::Encode("Grüße")), "Grüße");
}

TEST(LengthPrefixedStringTest, DamagedInputIsAFormatError) {
  const std::string cases[] = {
      std::string(),                               // no prefix
      std::string("\x80", 1),                      // the prefix stops at the end
      std::string("\xFF\xFF\xFF\xFF\xFF\x01", 6),  // a prefix of six bytes
      std::string("\xFF\xFF\xFF\xFF\x0F", 5),      // more than a string holds
      std::string("\x05" "abc"),                   // the count runs past the bytes
      std::string("\x02\xC3\x28", 3),              // not UTF-8
      std::string("\x03\xED\xA0\x80", 4),          // an encoded surrogate
  };
  for (const std::string& bytes : cases) {
    EXPECT_THROW(LengthPrefixedString::Decode(bytes), engine::FormatException) << testing::PrintToString(bytes);
  }
}

}  // namespace
