/*
 * Expands format strings in one pass from left to right. Format copies literal text, splits each
 * item into argument, alignment and number format, and pads what FormatValue returns. FormatValue
 * chooses between plain text, a one-letter standard format and a custom pattern. The decimal paths
 * share ToFixed, which hands back sign, integer digits and fraction digits separately, so grouping
 * and zero-padding work on bare digits. Errors travel as FormatException, and Format adds the
 * item's position to those raised for a value.
 */
#include "engine/localization/StringFormatter.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"

namespace engine {
namespace {

[[noreturn]] void Fail(std::string_view format, size_t position, std::string_view problem) {
  throw FormatException(fmt::format("Bad format string \"{}\" at position {}: {}", format, position, problem));
}

// Counts UTF-8 characters by skipping continuation bytes (binary 10xxxxxx), so a two-byte "é"
// counts as one column of the alignment.
size_t CodePoints(std::string_view text) {
  size_t n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// Takes bare digits without a sign. A comma goes in wherever the digits left are a multiple of
// three: "1234567" gets one before index 1 (6 left) and index 4 (3 left), giving "1,234,567".
std::string Group(std::string digits) {
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Splits a fixed text "-1234.50" into sign, integer digits and fraction digits.
struct Fixed {
  bool negative = false;
  std::string integer;
  std::string fraction;
};

// Rounds half away from zero on the value's decimal digits, as number formats do.
Fixed ToFixed(double value, int decimals) {
  Fixed f;
  // The 20 extra decimals leave the rounding to the code below and guarantee that digits[keep]
  // exists. 0.125 at 2 decimals becomes "0125..." with keep 3; the digit there is '5', so "012"
  // goes up to 0.13.
  std::string text = fmt::format("{:.{}f}", std::fabs(value), decimals + 20);
  const size_t dot = text.find('.');
  std::string digits = text.substr(0, dot) + text.substr(dot + 1);
  const size_t keep = dot + static_cast<size_t>(decimals);
  const bool up = digits[keep] >= '5';
  digits.resize(keep);
  if (up) {
    // Carries through trailing nines. 9.99 at 1 decimal keeps "99", which turns to "00" and gains
    // a leading '1': "100", read as 10.0.
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(digits.begin(), '1');
    } else {
      ++digits[i - 1];
    }
  }
  // Measured after rounding, because a carry may have added an integer digit.
  const size_t intDigits = digits.size() - static_cast<size_t>(decimals);
  f.integer = digits.substr(0, intDigits);
  f.fraction = digits.substr(intDigits);
  if (f.integer.empty()) f.integer = "0";
  // The sign is dropped when all kept digits are zero, so -0.004 at 2 decimals gives "0.00", not
  // "-0.00".
  f.negative = value < 0 && digits.find_first_not_of('0') != std::string::npos;
  return f;
}

// The span from the first to the last of the characters 0 # . , is the number pattern; what
// surrounds it is literal text, printed without its quotes. The caller must ensure that the
// pattern holds a '0' or '#'.
std::string Custom(double value, std::string_view pattern) {
  const size_t first = pattern.find_first_of("0#.,");
  const size_t last = pattern.find_last_of("0#.,");
  std::string_view prefix = pattern.substr(0, first);
  std::string_view body = pattern.substr(first, last - first + 1);
  std::string_view suffix = pattern.substr(last + 1);
  auto unquote = [](std::string_view s) {
    std::string out;
    for (const char c : s) {
      if (c != '\'' && c != '"') out += c;
    }
    return out;
  };
  const size_t dot = body.find('.');
  const std::string_view intPart = body.substr(0, dot);
  const std::string_view fracPart = dot == std::string_view::npos ? std::string_view{} : body.substr(dot + 1);
  int minInt = 0;
  for (const char c : intPart) minInt += c == '0' ? 1 : 0;
  int minFrac = 0, maxFrac = 0;
  for (const char c : fracPart) {
    if (c == '0') ++minFrac, ++maxFrac;
    if (c == '#') ++maxFrac;
  }
  const bool grouping = intPart.find(',') != std::string_view::npos;
  // Rounds to the most decimals the pattern allows; trailing zeros are then cut back to the
  // required count. With "0.0#", 1.5 becomes "1.50" and then "1.5", while 2 stops at "2.0".
  Fixed f = ToFixed(value, maxFrac);
  while (static_cast<int>(f.fraction.size()) > minFrac && !f.fraction.empty() && f.fraction.back() == '0') f.fraction.pop_back();
  // A zero integer part is dropped so that "#.##" shows 0.5 as ".5"; each '0' in the pattern then
  // puts a digit back, as in "00" for 7, giving "07".
  std::string integer = f.integer == "0" ? std::string() : f.integer;
  while (static_cast<int>(integer.size()) < minInt) integer.insert(integer.begin(), '0');
  // Grouping follows the padding so that padded zeros are grouped too: "0,000" shows 12 as
  // "0,012".
  if (grouping) integer = Group(integer);
  std::string out = unquote(prefix);
  if (f.negative) out += '-';
  out += integer;
  if (!f.fraction.empty()) out += '.' + f.fraction;
  // A pattern of '#' alone would print no digit for zero.
  if (integer.empty() && f.fraction.empty()) out += '0';
  out += unquote(suffix);
  return out;
}

// Reads the digits after the format letter: "N" gives the fallback, "N3" gives 3, and a non-digit
// or a number above 99 gives -1. Testing the limit inside the loop keeps n from overflowing.
int Precision(std::string_view format, int fallback) {
  if (format.size() == 1) return fallback;
  int n = 0;
  for (const char c : format.substr(1)) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
    if (n > 99) return -1;
  }
  return n;
}

}  // namespace

std::string StringFormatter::FormatValue(const FormatArgument::Value& value, std::string_view format) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  const bool isInteger = std::holds_alternative<int64_t>(value);
  // The integer is kept beside its double because a double holds whole numbers exactly only up to
  // 2^53; plain, D and X output use the integer.
  const int64_t integer = isInteger ? std::get<int64_t>(value) : 0;
  const double number = isInteger ? static_cast<double>(integer) : std::get<double>(value);
  if (format.empty() || format == "G" || format == "g") {
    return isInteger ? fmt::format("{}", integer) : fmt::format("{}", number);
  }
  // Tested before the custom patterns, since "N0" also contains a '0' and would be taken for one.
  const bool standard = std::isalpha(static_cast<unsigned char>(format[0])) &&
                        format.substr(1).find_first_not_of("0123456789") == std::string_view::npos;
  if (!standard && format.find_first_of("0#") != std::string_view::npos) return Custom(number, format);
  const char kind = format[0];
  auto bad = [&]() -> std::string { throw FormatException(fmt::format("Unknown number format \"{}\"", format)); };
  switch (kind) {
    case 'D':
    case 'd': {
      const int digits = Precision(format, 0);
      if (digits < 0 || !isInteger) return bad();
      // Negating as unsigned also covers the lowest int64_t, whose signed negation would overflow.
      // The sign is added after padding, so D3 shows -5 as "-005".
      std::string text = fmt::format("{}", integer < 0 ? -static_cast<uint64_t>(integer) : static_cast<uint64_t>(integer));
      while (static_cast<int>(text.size()) < digits) text.insert(text.begin(), '0');
      return integer < 0 ? "-" + text : text;
    }
    case 'N':
    case 'n':
    case 'F':
    case 'f': {
      const int decimals = Precision(format, 2);
      if (decimals < 0) return bad();
      Fixed f = ToFixed(number, decimals);
      std::string out = f.negative ? "-" : "";
      out += (kind == 'N' || kind == 'n') ? Group(f.integer) : f.integer;
      if (!f.fraction.empty()) out += '.' + f.fraction;
      return out;
    }
    case 'X':
    case 'x': {
      const int digits = Precision(format, 0);
      if (digits < 0 || !isInteger) return bad();
      // Negative numbers print as their 64-bit two's complement: -1 gives sixteen F digits.
      std::string text = kind == 'X' ? fmt::format("{:X}", static_cast<uint64_t>(integer)) : fmt::format("{:x}", static_cast<uint64_t>(integer));
      while (static_cast<int>(text.size()) < digits) text.insert(text.begin(), '0');
      return text;
    }
    default: return bad();
  }
}

std::string StringFormatter::Format(std::string_view format, std::span<const FormatArgument> arguments) {
  std::string out;
  out.reserve(format.size() + 16);
  size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      Fail(format, i, "a '}' without its '{' (write \"}}\" for a brace)");
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    const size_t start = i;
    // The first '}' ends the item, so "{0:00}}}" with 5 gives "05" followed by an escaped brace.
    const size_t close = format.find('}', i + 1);
    if (close == std::string_view::npos) Fail(format, start, "a '{' without its '}' (write \"{{\" for a brace)");
    const std::string_view item = format.substr(i + 1, close - i - 1);
    if (item.find('{') != std::string_view::npos) Fail(format, start, "a '{' inside a format item");
    // The format is split off before the comma is sought, so the comma in "{0:#,##0}" is not read
    // as an alignment.
    const size_t colon = item.find(':');
    const std::string_view head = item.substr(0, colon);
    const std::string_view spec = colon == std::string_view::npos ? std::string_view{} : item.substr(colon + 1);
    const size_t comma = head.find(',');
    std::string_view id = head.substr(0, comma);
    while (!id.empty() && id.back() == ' ') id.remove_suffix(1);
    while (!id.empty() && id.front() == ' ') id.remove_prefix(1);
    if (id.empty()) Fail(format, start, "an empty format item");
    const FormatArgument* argument = nullptr;
    if (id.find_first_not_of("0123456789") == std::string_view::npos) {
      // The length limit keeps the value within what atoi can return.
      if (id.size() > 6) Fail(format, start, "an index too large");
      const size_t index = static_cast<size_t>(std::atoi(std::string(id).c_str()));
      if (index >= arguments.size()) {
        Fail(format, start, fmt::format("index {} but {} argument(s)", index, arguments.size()));
      }
      argument = &arguments[index];
    } else {
      // The first of several equal names wins. Unnamed arguments have an empty name and cannot
      // match, as id is not empty here.
      for (const FormatArgument& a : arguments) {
        if (a.Name() == id) {
          argument = &a;
          break;
        }
      }
      if (!argument) Fail(format, start, fmt::format("no argument named \"{}\"", id));
    }
    int width = 0;
    if (comma != std::string_view::npos) {
      std::string_view w = head.substr(comma + 1);
      while (!w.empty() && w.front() == ' ') w.remove_prefix(1);
      while (!w.empty() && w.back() == ' ') w.remove_suffix(1);
      const bool negative = !w.empty() && w.front() == '-';
      if (negative) w.remove_prefix(1);
      if (w.empty() || w.size() > 4 || w.find_first_not_of("0123456789") != std::string_view::npos) {
        Fail(format, start, "an alignment that is not a number");
      }
      width = std::atoi(std::string(w).c_str()) * (negative ? -1 : 1);
    }
    std::string text;
    try {
      text = FormatValue(argument->GetValue(), spec);
    } catch (const FormatException& e) {
      Fail(format, start, e.what());
    }
    const size_t length = CodePoints(text);
    // Compares before subtracting because the sizes are unsigned and would wrap; text wider than
    // the alignment is kept whole.
    const size_t pad = static_cast<size_t>(std::abs(width)) > length ? static_cast<size_t>(std::abs(width)) - length : 0;
    if (width > 0) out.append(pad, ' ');
    out += text;
    if (width < 0) out.append(pad, ' ');
    i = close + 1;
  }
  return out;
}

}  // namespace engine
