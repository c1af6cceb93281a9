#pragma once
// The names and values of an enumeration, for code that shows or picks them by name (the developer
// console's dropdowns). An enum opts in by specialising EnumTraits with its entries in ascending value
// order:
//   template <> struct engine::EnumTraits<Mode> {
//     static constexpr std::array<EnumEntry, 2> Entries{{{"Off", 0}, {"On", 1}}};
//   };
// The inspector reads them for enum members it is told about.

#include <cstdint>
#include <span>
#include <type_traits>
#include <string_view>

namespace engine {

struct EnumEntry {
  std::string_view name;
  int64_t value;
};

template <class E>
struct EnumTraits;

template <class E>
concept HasEnumTraits = std::is_enum_v<E> && requires { EnumTraits<E>::Entries; };

// The entries of E, ascending by value.
template <HasEnumTraits E>
std::span<const EnumEntry> EnumEntries() {
  return std::span<const EnumEntry>(EnumTraits<E>::Entries.data(), EnumTraits<E>::Entries.size());
}

// The index of value among entries, or -1 when it has no entry.
inline int EnumIndexOf(std::span<const EnumEntry> entries, int64_t value) {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].value == value) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace engine
