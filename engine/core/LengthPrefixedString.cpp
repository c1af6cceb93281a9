/*
 * Writes and reads a string as a byte count followed by its UTF-8 bytes. The count is stored seven
 * bits at a time, lowest first, with a byte's top bit set while more follow. Decode checks the
 * prefix, then the count, then the text, and sets consumed only when all three pass.
 */
#include "engine/core/LengthPrefixedString.h"

#include <limits>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Text.h"

namespace engine {

std::string LengthPrefixedString::EncodeLength(uint32_t count) {
  std::string out;
  // Runs at least once, so a count of 0 still writes one zero byte. 300 becomes 0xAC 0x02.
  do {
    uint8_t byte = count & 0x7F;
    count >>= 7;
    if (count != 0) byte |= 0x80;
    out.push_back(static_cast<char>(byte));
  } while (count != 0);
  return out;
}

std::string LengthPrefixedString::Encode(std::string_view utf8) {
  if (utf8.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    throw ArgumentException(fmt::format("a length-prefixed string holds at most 2147483647 bytes, not {}", utf8.size()));
  }
  std::string out = EncodeLength(static_cast<uint32_t>(utf8.size()));
  out.append(utf8);
  return out;
}

std::string LengthPrefixedString::Decode(std::string_view bytes, size_t* consumed) {
  // Five groups of seven bits make 35, too many for 32 bits, so the range check below needs the
  // wider type.
  uint64_t count = 0;
  size_t pos = 0;
  for (;;) {
    if (pos == 5) throw FormatException("the length prefix runs over 5 bytes");
    if (pos >= bytes.size()) throw FormatException(fmt::format("the length prefix ends with the data after {} bytes", pos));
    const auto byte = static_cast<uint8_t>(bytes[pos]);
    count |= static_cast<uint64_t>(byte & 0x7F) << (7 * pos);
    ++pos;
    if ((byte & 0x80) == 0) break;
  }
  if (count > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
    throw FormatException(fmt::format("the length prefix gives {} bytes, more than a string holds", count));
  }
  // pos is at most the size here, so the subtraction can't wrap.
  if (count > bytes.size() - pos) {
    throw FormatException(fmt::format("the text of {} bytes runs past the data ({} bytes follow the prefix)", count,
                                      bytes.size() - pos));
  }
  std::string_view text = bytes.substr(pos, static_cast<size_t>(count));
  if (!Text::IsValidUtf8(text)) throw FormatException("the text is not valid UTF-8");
  if (consumed) *consumed = pos + text.size();
  return std::string(text);
}

}  // namespace engine
