/*
 * Trims trailing characters in place and compares dotted version texts number by number. A
 * comparison splits both texts at the dots, is settled by the part counts if they differ, and
 * otherwise parses the parts in pairs from the left until one pair differs. Parts are parsed only
 * when the loop reaches them, so a malformed part behind the deciding pair raises no error.
 */
#include "game/framework/StringExtensions.h"

#include <charconv>
#include <cstdint>

#include "engine/core/Exceptions.h"

namespace game {
namespace {
// Gives one part more than there are dots: "1..2" yields "1", "" and "2", and an empty text yields
// one empty part. The views point into text and must not outlive it.
std::vector<std::string_view> SplitKeepingEmpty(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t dot = text.find('.', start);
    parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

int32_t ParsePart(std::string_view part) {
  // Integer parse as the class library does it: optional surrounding spaces and sign, digits only.
  size_t b = 0, e = part.size();
  while (b < e && part[b] == ' ') ++b;
  while (e > b && part[e - 1] == ' ') --e;
  std::string_view digits = part.substr(b, e - b);
  if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
  int32_t value = 0;
  const char* end = digits.data() + digits.size();
  // from_chars accepts a leading minus but no plus, hence the strip above. It stops at the first
  // foreign character, so "12a" is refused only because ptr must reach the end.
  auto [ptr, ec] = std::from_chars(digits.data(), end, value);
  if (digits.empty() || ec != std::errc() || ptr != end) {
    throw engine::FormatException("The version part '" + std::string(part) + "' is not a whole number");
  }
  return value;
}
}  // namespace

std::string& StringExtensions::TrimEnd(std::string& builder, char c) {
  while (!builder.empty() && builder.back() == c) builder.pop_back();
  return builder;
}

std::string& StringExtensions::TrimEnd(std::string& builder, const std::string_view* chars) {
  if (builder.empty()) return builder;
  if (!chars) throw engine::ArgumentNullException("TrimEnd needs a set of characters");
  while (!builder.empty() && chars->find(builder.back()) != std::string_view::npos) builder.pop_back();
  return builder;
}

int StringExtensions::CompareVersion(std::string_view a, std::string_view b) {
  const auto pa = SplitKeepingEmpty(a);
  const auto pb = SplitKeepingEmpty(b);
  if (pa.size() != pb.size()) return static_cast<int>(pa.size()) - static_cast<int>(pb.size());
  for (size_t i = 0; i < pa.size(); ++i) {
    // Widened to 64 bits so that subtracting two 32-bit values cannot overflow. "1.10" against
    // "1.9" gives 10 - 9 = 1.
    const int64_t x = ParsePart(pa[i]);
    const int64_t y = ParsePart(pb[i]);
    if (x != y) return static_cast<int>(static_cast<uint32_t>(x - y));
  }
  return 0;
}

}  // namespace game
