/*
 * Converts, measures, compares and checks UTF-8 and UTF-16 text, with a few ASCII string helpers
 * and type name demangling. UTF-8 input is read through Decode, which moves forward by at least
 * one byte per call, so the loops over it end. It turns a bad byte into U+FFFD instead of failing,
 * so length, comparison and conversion agree on malformed text.
 */
#include "engine/core/Text.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include <cstdint>

namespace engine {
namespace {

constexpr char32_t Replacement = 0xFFFD;

// Decodes the code point at text[pos] and advances pos; invalid input yields U+FFFD for one byte.
char32_t Decode(std::string_view text, size_t& pos) {
  // Callers ensure pos < text.size(). The cast keeps bytes from 0x80 up from turning negative
  // where char is signed.
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  size_t length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  // Leads 0xC0 and 0xC1 could only start overlong forms, those from 0xF5 up lie beyond U+10FFFF,
  // and 0x80 to 0xBF are continuation bytes, so all of these reach the final else.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    ++pos;
    return Replacement;
  }
  // A sequence cut off by the end gives up only its lead byte; the bytes after it are decoded
  // again on their own. E2 82 at the end of the text yields two replacements.
  if (text.size() - pos < length) {
    ++pos;
    return Replacement;
  }
  for (size_t i = 1; i < length; ++i) {
    const uint8_t next = byte(pos + i);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return Replacement;
    }
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (next & 0x3F);
  }
  // Well-formed bytes can still carry a forbidden value: E0 80 80 is an overlong zero, ED A0 80 is
  // the surrogate U+D800 and F4 90 80 80 is 0x110000.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return Replacement;
  }
  pos += length;
  return cp;
}

// The first UTF-16 code unit of cp, and (for cp above U+FFFF) the second.
char16_t HighUnit(char32_t cp) { return cp < 0x10000 ? char16_t(cp) : char16_t(0xD800 + ((cp - 0x10000) >> 10)); }
// Meaningful only for cp from U+10000 up. U+1F600 leaves 0xF600 after the subtraction, giving the
// units D83D and DE00.
char16_t LowUnit(char32_t cp) { return char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)); }

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// A fixed ASCII set, independent of the locale, unlike std::isspace.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

size_t Text::Utf16Length(std::string_view utf8) {
  size_t units = 0;
  for (size_t pos = 0; pos < utf8.size();) units += Decode(utf8, pos) >= 0x10000 ? 2 : 1;
  return units;
}

// UTF-16 order differs from code point order above the surrogate range: U+1F600 starts with D83D
// and so sorts before U+FF5E.
int Text::CompareOrdinalUtf16(std::string_view a, std::string_view b) {
  size_t pa = 0;
  size_t pb = 0;
  while (pa < a.size() && pb < b.size()) {
    const char32_t ca = Decode(a, pa);
    const char32_t cb = Decode(b, pb);
    if (ca == cb) continue;
    // Decoded code points are never surrogates, so the first units differ unless both lie above
    // U+FFFF with the same high surrogate; then the low surrogates follow code point order.
    const char16_t ha = HighUnit(ca);
    const char16_t hb = HighUnit(cb);
    if (ha != hb) return ha < hb ? -1 : 1;
    return LowUnit(ca) < LowUnit(cb) ? -1 : 1;
  }
  // When one text is a prefix of the other, the shorter sorts first.
  if (pa < a.size()) return 1;
  if (pb < b.size()) return -1;
  return 0;
}

bool Text::IsValidUtf8(std::string_view utf8) {
  for (size_t pos = 0; pos < utf8.size();) {
    const size_t start = pos;
    // U+FFFD spelt out is valid; a replacement for one bad byte is not.
    if (Decode(utf8, pos) == Replacement && pos - start != 3) return false;
  }
  return true;
}

std::u16string Text::ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Enough for any input, since no code point takes more UTF-16 units than UTF-8 bytes.
  out.reserve(utf8.size());
  for (size_t pos = 0; pos < utf8.size();) {
    const char32_t cp = Decode(utf8, pos);
    out += HighUnit(cp);
    if (cp >= 0x10000) out += LowUnit(cp);
  }
  return out;
}

std::string Text::FromUtf16(std::u16string_view utf16) {
  std::string out;
  // Only a starting size: a single unit can need up to three bytes.
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    char32_t cp = unit;
    // A high surrogate directly followed by a low one forms one code point, and the extra
    // increment skips the second unit: D83D DE00 becomes U+1F600. A surrogate without its partner
    // becomes U+FFFD.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00);
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      cp = Replacement;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

std::string Text::ToLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return out;
}

std::string_view Text::Trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  // The result is a view into the caller's text, empty when there is nothing but whitespace.
  return text.substr(begin, end - begin);
}

std::vector<std::string> Text::Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t pos; (pos = text.find(separator, start)) != std::string_view::npos; start = pos + 1) {
    parts.emplace_back(text.substr(start, pos - start));
  }
  // The rest after the last separator is always added, so n separators give n + 1 parts: "a,,b"
  // gives "a", "" and "b", and empty text gives one empty part.
  parts.emplace_back(text.substr(start));
  return parts;
}

std::string DemangleTypeName(const char* mangled) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so it must be released with free, not delete.
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                        &std::free);
  // A name that cannot be demangled is returned as it came.
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

}  // namespace engine
