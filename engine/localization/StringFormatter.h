#pragma once
// StringFormatter: composite formatting of localized strings.
//
//   "{index[,alignment][:format]}" or "{name[,alignment][:format]}"
//   - index: a 0-based position among the arguments; name: an argument made with FormatArgument::Named.
//   - alignment: a minimum width in characters, right-aligned when positive, left-aligned when negative.
//   - format, for numbers: "D<n>" (integer, zero-padded to n digits), "N<n>" (thousands separators,
//     n decimals, 2 by default), "F<n>" (n decimals, 2 by default), "X<n>" (hexadecimal), "G" or
//     nothing (the shortest exact text), or a custom pattern of '0' (a digit always shown), '#' (a
//     digit shown when significant), '.' and ',' (grouping), with literal text around it ("00",
//     "0.0", "#,##0", "00'"). Texts ignore the format.
//   - "{{" and "}}" stand for single braces.
// Numbers use the invariant culture: '.' decimal point, ',' group separator.
// A malformed format string, an index past the arguments, an unknown name or an unknown format
// throws FormatException naming the position and the problem.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class FormatArgument {
 public:
  using Value = std::variant<int64_t, double, std::string>;
  FormatArgument(int value) : m_value(static_cast<int64_t>(value)) {}            // NOLINT
  FormatArgument(int64_t value) : m_value(value) {}                               // NOLINT
  FormatArgument(double value) : m_value(value) {}                                // NOLINT
  FormatArgument(float value) : m_value(static_cast<double>(value)) {}            // NOLINT
  FormatArgument(std::string value) : m_value(std::move(value)) {}                // NOLINT
  FormatArgument(const char* value) : m_value(std::string(value)) {}              // NOLINT
  FormatArgument(std::string_view value) : m_value(std::string(value)) {}         // NOLINT
  // An argument that "{name}" refers to (it also keeps its position for "{index}").
  static FormatArgument Named(std::string name, FormatArgument value) {
    value.m_name = std::move(name);
    return value;
  }

  const Value& GetValue() const noexcept { return m_value; }
  const std::string& Name() const noexcept { return m_name; }

 private:
  Value m_value;
  std::string m_name;
};

class StringFormatter {
 public:
  static std::string Format(std::string_view format, std::span<const FormatArgument> arguments);
  // One value formatted with one format item's format ("00", "N0"); throws FormatException.
  static std::string FormatValue(const FormatArgument::Value& value, std::string_view format);
};

}  // namespace engine
