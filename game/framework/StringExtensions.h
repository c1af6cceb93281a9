#pragma once
// Helpers on strings, string builders (std::string used as a builder) and types.

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace game::StringExtensions {

// True for an absent or empty string.
inline bool IsNullOrEmpty(const std::string* text) { return !text || text->empty(); }
inline bool HasText(const std::string* text) { return !IsNullOrEmpty(text); }

// Removes every trailing copy of c; returns the same builder.
std::string& TrimEnd(std::string& builder, char c);
// Removes trailing characters while the last one is in `chars` (absent set on a non-empty
// builder: ArgumentNullException).
std::string& TrimEnd(std::string& builder, const std::string_view* chars);

// Compares dotted version texts: a different part count gives (parts of a) - (parts of b);
// otherwise the first differing part gives (part of a) - (part of b); 0 when equal. Each part must
// be a whole 32-bit number (FormatException otherwise, also for an empty part).
int CompareVersion(std::string_view a, std::string_view b);

}  // namespace game::StringExtensions

namespace game::TypeExtensions {

// True for a std::vector (the generic list itself), false for types that only behave like one.
template <class T>
struct IsGenericIList : std::false_type {};
template <class T, class A>
struct IsGenericIList<std::vector<T, A>> : std::true_type {};

// True for std::optional (the nullable value type).
template <class T>
struct IsNullable : std::false_type {};
template <class T>
struct IsNullable<std::optional<T>> : std::true_type {};

}  // namespace game::TypeExtensions
