#pragma once
// The length-prefixed string form of the class library's binary writer: the byte count of the
// UTF-8 text as an unsigned variable-length integer (7 bits per byte, least significant group
// first, the top bit set when another byte follows; 1 to 5 bytes), then the text's bytes.
// Reading is strict: a prefix longer than 5 bytes or past the end of the bytes, a count past the
// end, or text that is not valid UTF-8 throws FormatException naming the problem. Bytes after the
// text are left to the caller.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class LengthPrefixedString {
 public:
  // The prefix of a byte count (1 byte below 128, 2 below 16384, ... at most 5).
  static std::string EncodeLength(uint32_t count);
  // The prefix followed by the text's bytes. Throws ArgumentException for text over 2^31-1 bytes.
  static std::string Encode(std::string_view utf8);
  // The text at the start of bytes; `consumed`, when given, receives the prefix and text length.
  static std::string Decode(std::string_view bytes, size_t* consumed = nullptr);
};

}  // namespace engine
