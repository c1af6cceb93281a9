#pragma once
// Text helpers. Text is UTF-8 std::string; where the game needs UTF-16
// semantics (string lengths, ordinal order) these give them without converting. Decoding is strict:
// overlong forms, surrogates, values above U+10FFFF and truncated sequences are invalid, and every
// byte that does not begin a valid sequence decodes as one U+FFFD (decoding resumes at the next byte).

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Text {
 public:
  // Number of UTF-16 code units of utf8 (String.Length): 2 per code point above U+FFFF.
  static size_t Utf16Length(std::string_view utf8);
  // Ordinal comparison of the UTF-16 forms of a and b (String.CompareOrdinal): <0, 0 or >0.
  static int CompareOrdinalUtf16(std::string_view a, std::string_view b);
  // True when utf8 is well-formed UTF-8 throughout (strict, as above).
  static bool IsValidUtf8(std::string_view utf8);
  // utf8 as UTF-16.
  static std::u16string ToUtf16(std::string_view utf8);
  // utf16 as UTF-8; unpaired surrogates become U+FFFD.
  static std::string FromUtf16(std::u16string_view utf16);

  // text with A-Z lowered; other bytes unchanged (ToLowerInvariant for ASCII).
  static std::string ToLowerAscii(std::string_view text);
  // text without leading and trailing ASCII white space; views into text.
  static std::string_view Trim(std::string_view text);
  // The parts of text between separators, empty parts kept ("a,,b" gives "a", "", "b"; "" gives "").
  static std::vector<std::string> Split(std::string_view text, char separator);
  // Prefix and suffix tests, ordinal (byte-wise).
  static bool StartsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }
  static bool EndsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }
};

// Orders UTF-8 strings as their UTF-16 forms order ordinally, by code unit (for std::map, std::sort).
struct Utf16OrdinalLess {
  using is_transparent = void;
  // True when a sorts before b.
  bool operator()(std::string_view a, std::string_view b) const { return Text::CompareOrdinalUtf16(a, b) < 0; }
};

// The readable name of a compiler type name (typeid(T).name()); the input when it cannot be read.
std::string DemangleTypeName(const char* mangled);

}  // namespace engine
