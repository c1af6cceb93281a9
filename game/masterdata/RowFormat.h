#pragma once
// RowFormat: the serialized form of master rows. A table is a MessagePack array of row maps; a row
// map holds every member as (key text, value) in declaration order. Reading goes through
// msgpack-cxx's visitor parser: one pass over the bytes, each value read where it is needed and
// skipped otherwise, no object tree, nothing allocated beyond the rows and their texts.
//
// Reading rules: entries may come in any order, be fewer or more than the members; an unknown key's
// value is skipped whatever it holds; a repeated key keeps its last value; a missing member keeps its
// default (none, 0, false). Keys are matched by length, then as little-endian integers (up to 8
// bytes; 9-byte keys as 8 bytes and one), then bytewise. A value of the wrong type fails the read.

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <msgpack.hpp>

#include "game/masterdata/InternedString.h"
#include "game/masterdata/MasterDataFormatException.h"
#include "game/masterdata/MasterMember.h"

namespace game::RowFormat {

// Nesting deeper than this fails a read (an image needs 2; skipped values may nest more).
inline constexpr int MaxDepth = 500;
// Rows reserved up front at most, whatever the array header declares.
inline constexpr size_t MaxReservedRows = size_t{1} << 17;

// [SECTION] Writing

// Appends written bytes to a byte vector (the stream msgpack-cxx's packer writes to).
struct ByteSink {
  std::vector<std::byte>* out;
  void write(const char* data, size_t size) {
    const auto* begin = reinterpret_cast<const std::byte*>(data);
    out->insert(out->end(), begin, begin + size);
  }
};
using Packer = msgpack::packer<ByteSink>;

inline void WriteText(Packer& packer, std::string_view text) {
  packer.pack_str(static_cast<uint32_t>(text.size()));
  packer.pack_str_body(text.data(), static_cast<uint32_t>(text.size()));
}

template <class T>
void WriteValue(Packer& packer, const T& value) {
  if constexpr (std::is_same_v<T, InternedString>) {
    if (value.IsNone()) {
      packer.pack_nil();
    } else {
      WriteText(packer, value.View());
    }
  } else if constexpr (std::is_same_v<T, bool>) {
    if (value) {
      packer.pack_true();
    } else {
      packer.pack_false();
    }
  } else {
    packer.pack_int32(value);  // shortest form
  }
}

// Writes one row map (every member, declaration order); nil for a null row.
template <MasterRow TRow>
void WriteRow(Packer& packer, const TRow* row) {
  if (!row) {
    packer.pack_nil();
    return;
  }
  constexpr auto members = TRow::Members();
  packer.pack_map(static_cast<uint32_t>(std::tuple_size_v<decltype(members)>));
  std::apply(
      [&](const auto&... member) {
        ((WriteText(packer, member.key), WriteValue(packer, (*row).*(member.field))), ...);
      },
      members);
}

// Writes the array of rows: array header, then each row map.
template <MasterRow TRow>
void WriteRowArray(std::vector<std::byte>& out, std::span<const std::shared_ptr<const TRow>> rows) {
  ByteSink sink{&out};
  Packer packer(sink);
  packer.pack_array(static_cast<uint32_t>(rows.size()));
  for (const auto& row : rows) WriteRow(packer, row.get());
}

// [SECTION] Key matching

// The first up-to-8 bytes of a key as one little-endian integer.
constexpr uint64_t KeyWord(std::string_view key) noexcept {
  uint64_t word = 0;
  const size_t n = key.size() < 8 ? key.size() : 8;
  for (size_t i = 0; i < n; ++i) word |= static_cast<uint64_t>(static_cast<unsigned char>(key[i])) << (8 * i);
  return word;
}

// The first up-to-8 of `size` read key bytes as one little-endian integer, as KeyWord gives them.
inline uint64_t LoadKeyWord(const char* data, size_t size) noexcept {
  if constexpr (std::endian::native == std::endian::little) {
    // Whole loads that stay inside the key, overlapping for the odd lengths: a variable-length copy
    // into a stack word would stall on the partial stores once per key.
    const auto byte = [data](size_t i) { return static_cast<uint64_t>(static_cast<unsigned char>(data[i])); };
    if (size >= 8) {
      uint64_t word;
      std::memcpy(&word, data, 8);
      return word;
    }
    if (size >= 4) {
      uint32_t low;
      uint32_t high;
      std::memcpy(&low, data, 4);
      std::memcpy(&high, data + size - 4, 4);
      return static_cast<uint64_t>(low) | (static_cast<uint64_t>(high) << (8 * (size - 4)));
    }
    if (size == 0) return 0;
    return byte(0) | (byte(size / 2) << (8 * (size / 2))) | (byte(size - 1) << (8 * (size - 1)));
  } else {
    uint64_t word = 0;
    for (size_t i = 0; i < (size < 8 ? size : 8); ++i) word |= static_cast<uint64_t>(static_cast<unsigned char>(data[i])) << (8 * i);
    return word;
  }
}

// True when the read key bytes (size bytes, equal to the member key's length) are the member key,
// whose first eight bytes are `memberWord` and last eight (for keys of 9 to 16 bytes) `memberTail`.
inline bool KeyMatches(std::string_view memberKey, uint64_t memberWord, uint64_t memberTail, const char* data,
                       size_t size) noexcept {
  if (size <= 8) return LoadKeyWord(data, size) == memberWord;
  if (size <= 16) return LoadKeyWord(data, 8) == memberWord && LoadKeyWord(data + size - 8, 8) == memberTail;
  return std::memcmp(data, memberKey.data(), size) == 0;
}

// [SECTION] Reading

// The rows of one read and their texts, in one block that every row of the read keeps alive.
template <class TRow>
struct TableStorage {
  std::vector<TRow> rows;
  StringArena texts;
};

namespace detail {

// One scalar as the parser met it.
struct Scalar {
  enum class Kind { Nil, Bool, PositiveInt, NegativeInt, Float, Str, Bin, Ext } kind;
  uint64_t positive = 0;
  int64_t negative = 0;
  bool boolean = false;
  const char* data = nullptr;
  uint32_t size = 0;
};

inline std::string_view KindName(Scalar::Kind kind) {
  switch (kind) {
    case Scalar::Kind::Nil: return "nil";
    case Scalar::Kind::Bool: return "a bool";
    case Scalar::Kind::PositiveInt:
    case Scalar::Kind::NegativeInt: return "an integer";
    case Scalar::Kind::Float: return "a float";
    case Scalar::Kind::Str: return "a string";
    case Scalar::Kind::Bin: return "binary data";
    case Scalar::Kind::Ext: return "an extension";
  }
  return "a value";
}

// Builds rows from the parser's callbacks. In table mode the root is the row array (rows at depth
// 1); in row mode the root is one row map or nil.
template <MasterRow TRow>
class RowVisitor {
 public:
  static constexpr auto Members = TRow::Members();
  static constexpr size_t MemberCount = std::tuple_size_v<decltype(Members)>;
  // Members by key length: the candidates MatchKey compares (keys are at most 31 bytes).
  static constexpr int MaxKeyLength = 31;
  struct LengthBucket {
    int count = 0;
    int members[MemberCount] = {};
  };
  static constexpr std::array<LengthBucket, MaxKeyLength + 1> ByLength = [] {
    std::array<LengthBucket, MaxKeyLength + 1> buckets{};
    int index = 0;
    std::apply(
        [&](const auto&... member) {
          ((buckets[member.key.size()].members[buckets[member.key.size()].count++] = index++), ...);
        },
        Members);
    return buckets;
  }();
  static constexpr std::array<std::string_view, MemberCount> Keys = [] {
    std::array<std::string_view, MemberCount> keys{};
    int index = 0;
    std::apply([&](const auto&... member) { ((keys[static_cast<size_t>(index++)] = member.key), ...); }, Members);
    return keys;
  }();
  static constexpr std::array<uint64_t, MemberCount> Words = [] {
    std::array<uint64_t, MemberCount> words{};
    for (size_t i = 0; i < MemberCount; ++i) words[i] = KeyWord(Keys[i]);
    return words;
  }();
  static constexpr std::array<uint64_t, MemberCount> Tails = [] {
    std::array<uint64_t, MemberCount> tails{};
    for (size_t i = 0; i < MemberCount; ++i) tails[i] = Keys[i].size() > 8 ? KeyWord(Keys[i].substr(Keys[i].size() - 8)) : 0;
    return tails;
  }();

  // Each member's field by value type, null where the member holds another type: the fast paths
  // below assign a well-typed value without walking the member list.
  template <class T>
  static constexpr std::array<T TRow::*, MemberCount> FieldsOf() {
    std::array<T TRow::*, MemberCount> fields{};
    size_t index = 0;
    std::apply(
        [&](const auto&... member) {
          ((fields[index++] = [&] {
             if constexpr (std::is_same_v<typename std::decay_t<decltype(member)>::ValueType, T>) {
               return member.field;
             } else {
               return static_cast<T TRow::*>(nullptr);
             }
           }()),
           ...);
        },
        Members);
    return fields;
  }
  static constexpr auto TextFields = FieldsOf<InternedString>();
  static constexpr auto IntFields = FieldsOf<int32_t>();
  static constexpr auto BoolFields = FieldsOf<bool>();

  // maxRows: the most rows a table may declare (its stored bytes, see ReadRowArray).
  RowVisitor(bool tableMode, size_t byteCount, TableStorage<TRow>& storage, size_t maxRows = SIZE_MAX)
      : m_tableMode(tableMode), m_rowLevel(tableMode ? 1 : 0), m_byteCount(byteCount), m_maxRows(maxRows),
        m_rows(storage.rows), m_texts(storage.texts) {
    m_texts.SetColumns(MemberCount, 1);
  }

  bool SawRoot() const { return m_sawRoot; }
  const std::string& Error() const { return m_error; }

  // Each visit first tries the common case, a well-typed member value or a key of a row, and
  // leaves everything else (skipped values, nil, errors) to OnScalar, which decides as before.
  bool visit_nil() { return OnScalar({Scalar::Kind::Nil}); }
  bool visit_boolean(bool v) {
    if (bool TRow::* field = MemberValueField(BoolFields)) {
      m_rows.back().*field = v;
      return true;
    }
    Scalar s{Scalar::Kind::Bool};
    s.boolean = v;
    return OnScalar(s);
  }
  bool visit_positive_integer(uint64_t v) {
    if (v <= static_cast<uint64_t>(INT32_MAX)) {
      if (int32_t TRow::* field = MemberValueField(IntFields)) {
        m_rows.back().*field = static_cast<int32_t>(v);
        return true;
      }
    }
    Scalar s{Scalar::Kind::PositiveInt};
    s.positive = v;
    return OnScalar(s);
  }
  bool visit_negative_integer(int64_t v) {
    // msgpack-cxx reports every signed format here, also for values >= 0.
    if (v >= 0) return visit_positive_integer(static_cast<uint64_t>(v));
    if (v >= static_cast<int64_t>(INT32_MIN)) {
      if (int32_t TRow::* field = MemberValueField(IntFields)) {
        m_rows.back().*field = static_cast<int32_t>(v);
        return true;
      }
    }
    Scalar s{Scalar::Kind::NegativeInt};
    s.negative = v;
    return OnScalar(s);
  }
  bool visit_float32(float) { return OnScalar({Scalar::Kind::Float}); }
  bool visit_float64(double) { return OnScalar({Scalar::Kind::Float}); }
  bool visit_str(const char* v, uint32_t size) {
    if (m_depth == m_rowLevel + 1 && m_inKey) {
      MatchKey(v, size);
      return true;
    }
    if (InternedString TRow::* field = MemberValueField(TextFields)) {
      m_rows.back().*field = m_texts.Intern(std::string_view(v, size), static_cast<size_t>(m_member));
      return true;
    }
    Scalar s{Scalar::Kind::Str};
    s.data = v;
    s.size = size;
    return OnScalar(s);
  }
  bool visit_bin(const char*, uint32_t) { return OnScalar({Scalar::Kind::Bin}); }
  bool visit_ext(const char*, uint32_t) { return OnScalar({Scalar::Kind::Ext}); }

  bool start_array(uint32_t count) { return OnContainer(false, count); }
  bool start_map(uint32_t count) { return OnContainer(true, count); }
  bool start_array_item() { return true; }
  bool end_array_item() { return true; }
  bool end_array() { return OnContainerEnd(); }
  bool start_map_key() {
    if (m_depth == m_rowLevel + 1) m_inKey = true;
    return true;
  }
  bool end_map_key() {
    if (m_depth == m_rowLevel + 1) m_inKey = false;
    return true;
  }
  bool start_map_value() { return true; }
  bool end_map_value() {
    if (m_depth == m_rowLevel + 1) m_member = -1;
    return true;
  }
  bool end_map() { return OnContainerEnd(); }
  void parse_error(size_t parsed, size_t at) {
    if (m_error.empty()) m_error = fmt::format("malformed MessagePack at byte {} (parsed {})", at, parsed);
  }
  void insufficient_bytes(size_t parsed, size_t at) {
    if (m_error.empty()) m_error = fmt::format("data ends inside a value at byte {} (parsed {})", at, parsed);
  }
  bool referenced() const { return false; }
  void set_referenced(bool) {}

 private:
  bool Fail(std::string message) {
    if (m_error.empty()) m_error = std::move(message);
    return false;
  }
  // The field the value being read goes to when it is a known member's value and fields holds that
  // member (of the fields' type); null otherwise.
  template <class T>
  T TRow::* MemberValueField(const std::array<T TRow::*, MemberCount>& fields) const noexcept {
    if (m_depth != m_rowLevel + 1 || m_inKey || m_member < 0) return nullptr;
    return fields[static_cast<size_t>(m_member)];
  }

  // The row being read (rows are appended when their map starts).
  std::string Where() const { return m_tableMode ? fmt::format("row {}", m_depth > m_rowLevel ? m_rows.size() - 1 : m_rows.size()) : std::string("row"); }

  [[gnu::noinline]] bool OnScalar(const Scalar& s) {
    if (m_depth == 0) {
      m_sawRoot = true;
      if (!m_tableMode && s.kind == Scalar::Kind::Nil) return true;  // a none row
      return Fail(fmt::format("expected {}, found {}", m_tableMode ? "an array of rows" : "a row map", KindName(s.kind)));
    }
    if (m_depth == m_rowLevel) {
      if (s.kind == Scalar::Kind::Nil) return Fail(fmt::format("{} is nil", Where()));
      return Fail(fmt::format("{}: expected a row map, found {}", Where(), KindName(s.kind)));
    }
    if (m_depth == m_rowLevel + 1) {
      if (m_inKey) {
        if (s.kind != Scalar::Kind::Str) return Fail(fmt::format("{}: a key is {}, not a string", Where(), KindName(s.kind)));
        MatchKey(s.data, s.size);
        return true;
      }
      if (m_member < 0) return true;  // unknown key: skip its value
      return AssignMember(s, std::make_index_sequence<MemberCount>());
    }
    return true;  // inside a skipped value
  }

  bool OnContainer(bool isMap, uint32_t count) {
    if (m_depth >= MaxDepth) return Fail(fmt::format("{}: values nest deeper than {}", Where(), MaxDepth));
    if (m_depth == 0) {
      m_sawRoot = true;
      if (m_tableMode) {
        if (isMap) return Fail("expected an array of rows, found a map");
        if (count > m_maxRows) {
          return Fail(fmt::format("the array declares {} rows, more than the {} bytes stored for the table can hold",
                                  count, m_maxRows));
        }
        // Each row takes at least one byte: never reserve more than the bytes can hold.
        // A hint only, capped: a row takes at least one byte, and the vectors grow past the hint as
        // real rows arrive, so a huge declared count allocates nothing up front.
        const size_t rows = std::min<size_t>({count, m_byteCount, MaxReservedRows});
        m_rows.reserve(rows);
        m_texts.SetColumns(MemberCount, rows);
      } else {
        if (!isMap) return Fail("expected a row map, found an array");
        m_rows.push_back(MasterRowAccess::MakeDefault<TRow>());
      }
    } else if (m_depth == m_rowLevel) {
      if (!isMap) return Fail(fmt::format("{}: expected a row map, found an array", Where()));
      m_rows.push_back(MasterRowAccess::MakeDefault<TRow>());
    } else if (m_depth == m_rowLevel + 1) {
      if (m_inKey) return Fail(fmt::format("{}: a key is {}, not a string", Where(), isMap ? "a map" : "an array"));
      if (m_member >= 0) {
        return Fail(fmt::format("{}: member {} holds {}", Where(), MemberName(m_member), isMap ? "a map" : "an array"));
      }
    }
    ++m_depth;
    return true;
  }

  bool OnContainerEnd() {
    --m_depth;
    return true;
  }

  // Chooses by length, then compares as the format says; the last matching member wins nothing
  // special: keys within a row type are distinct.
  void MatchKey(const char* data, uint32_t size) {
    m_member = -1;
    if (size > MaxKeyLength) return;
    const LengthBucket& bucket = ByLength[size];
    for (int i = 0; i < bucket.count; ++i) {
      const int member = bucket.members[i];
      if (KeyMatches(Keys[static_cast<size_t>(member)], Words[static_cast<size_t>(member)], Tails[static_cast<size_t>(member)], data, size)) {
        m_member = member;
        return;
      }
    }
  }

  template <size_t... I>
  bool AssignMember(const Scalar& s, std::index_sequence<I...>) {
    bool ok = true;
    ((static_cast<int>(I) == m_member ? (ok = Assign(std::get<I>(Members), s)) : false), ...);
    return ok;
  }

  template <size_t... I>
  static std::string_view MemberNameAt(int index, std::index_sequence<I...>) {
    std::string_view name;
    ((static_cast<int>(I) == index ? (name = std::get<I>(Members).name, true) : false), ...);
    return name;
  }
  static std::string_view MemberName(int index) { return MemberNameAt(index, std::make_index_sequence<MemberCount>()); }

  template <class TMember>
  bool Assign(const TMember& member, const Scalar& s) {
    using T = typename TMember::ValueType;
    T& field = m_rows.back().*(member.field);
    if constexpr (std::is_same_v<T, InternedString>) {
      if (s.kind == Scalar::Kind::Nil) {
        field = InternedString::None();
        return true;
      }
      if (s.kind != Scalar::Kind::Str) return TypeError(member.name, "a string", s.kind);
      field = m_texts.Intern(std::string_view(s.data, s.size), static_cast<size_t>(m_member));
      return true;
    } else if constexpr (std::is_same_v<T, bool>) {
      if (s.kind != Scalar::Kind::Bool) return TypeError(member.name, "a bool", s.kind);
      field = s.boolean;
      return true;
    } else {
      if (s.kind == Scalar::Kind::PositiveInt) {
        if (s.positive > static_cast<uint64_t>(INT32_MAX)) return Fail(fmt::format("{}: member {} = {} does not fit in a 32-bit integer", Where(), member.name, s.positive));
        field = static_cast<int32_t>(s.positive);
        return true;
      }
      if (s.kind == Scalar::Kind::NegativeInt) {
        if (s.negative < static_cast<int64_t>(INT32_MIN)) return Fail(fmt::format("{}: member {} = {} does not fit in a 32-bit integer", Where(), member.name, s.negative));
        field = static_cast<int32_t>(s.negative);
        return true;
      }
      return TypeError(member.name, "an integer", s.kind);
    }
  }

  bool TypeError(std::string_view memberName, std::string_view expected, Scalar::Kind found) {
    return Fail(fmt::format("{}: member {} expects {}, found {}", Where(), memberName, expected, KindName(found)));
  }

  bool m_tableMode;
  int m_rowLevel;
  size_t m_byteCount;
  size_t m_maxRows;
  std::vector<TRow>& m_rows;
  StringArena& m_texts;
  int m_depth = 0;
  bool m_inKey = false;
  bool m_sawRoot = false;
  int m_member = -1;
  std::string m_error;
};

template <MasterRow TRow>
void Parse(RowVisitor<TRow>& visitor, std::span<const std::byte> bytes, size_t& offset, std::string_view what) {
  const bool ok = msgpack::parse(reinterpret_cast<const char*>(bytes.data()), bytes.size(), offset, visitor);
  if (!ok || !visitor.Error().empty()) {
    const std::string reason = visitor.Error().empty() ? std::string("unreadable MessagePack") : visitor.Error();
    throw MasterDataFormatException(fmt::format("{}: {}", what, reason));
  }
}

}  // namespace detail

// Reads one row map (or nil, giving nullptr) at offset, moving offset past it; `what` names the
// row in errors. Throws MasterDataFormatException.
template <MasterRow TRow>
std::shared_ptr<const TRow> ReadRow(std::span<const std::byte> bytes, size_t& offset, std::string_view what = "row") {
  auto storage = std::make_shared<TableStorage<TRow>>();
  detail::RowVisitor<TRow> visitor(false, bytes.size(), *storage);
  detail::Parse(visitor, bytes, offset, what);
  if (storage->rows.empty()) return nullptr;
  return std::shared_ptr<const TRow>(storage, &storage->rows.front());
}

// Reads a whole table: bytes must hold exactly one array of row maps (no nil rows, nothing after it);
// `what` names the table in errors. Throws MasterDataFormatException. maxRows caps the declared row
// count: a table read from an image holds at most one row per byte the image stores for it, which
// a plain table cannot exceed anyway, and which keeps a few compressed bytes from declaring
// millions of one-byte rows (each row costs far more memory than its byte).
template <MasterRow TRow>
std::vector<std::shared_ptr<const TRow>> ReadRowArray(std::span<const std::byte> bytes, std::string_view what,
                                                      size_t maxRows = SIZE_MAX) {
  auto storage = std::make_shared<TableStorage<TRow>>();
  detail::RowVisitor<TRow> visitor(true, bytes.size(), *storage, maxRows);
  size_t offset = 0;
  detail::Parse(visitor, bytes, offset, what);
  if (offset != bytes.size()) {
    throw MasterDataFormatException(fmt::format("{}: {} bytes follow the row array", what, bytes.size() - offset));
  }
  storage->texts.Seal();
  // Each row shares the storage's ownership: no allocation per row.
  std::vector<std::shared_ptr<const TRow>> rows;
  rows.reserve(storage->rows.size());
  for (const TRow& row : storage->rows) rows.emplace_back(storage, &row);
  return rows;
}

}  // namespace game::RowFormat
