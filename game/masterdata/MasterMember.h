#pragma once
// MasterMember: one member of a master row type, as the row types list them in `Members()`: the
// member's name, its serialized key and the field. The binary format, the meta description, the
// log dump and the builder tool's source reader all walk this one list.

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "game/masterdata/InternedString.h"

namespace game {

template <class TRow, class T>
struct MasterMember {
  using RowType = TRow;
  using ValueType = T;
  std::string_view name;  // the member's name ("ID", "enable", "AuxNumber", ...)
  std::string_view key;   // its key in a serialized row map
  T TRow::*field;
};

// Member values are texts, signed 32-bit integers and bools.
template <class T>
concept MasterValue = std::same_as<T, InternedString> || std::same_as<T, int32_t> || std::same_as<T, bool>;

template <class TRow, MasterValue T>
constexpr MasterMember<TRow, T> Member(std::string_view name, std::string_view key, T TRow::*field) {
  return {name, key, field};
}

// Lets the format build a row member by member (rows have no public setters).
struct MasterRowAccess {
  template <class TRow>
  static TRow MakeDefault() {
    return TRow();
  }
};

// A master row type: TypeName, KeyType, Members() (declaration order, "ID" first) and PrimaryKey().
template <class T>
concept MasterRow = requires(const T& row) {
  { T::TypeName } -> std::convertible_to<std::string_view>;
  typename T::KeyType;
  T::Members();
  { T::PrimaryKey(row) } -> std::convertible_to<typename T::KeyType>;
};

}  // namespace game
