#pragma once
// MasterTable: the base of the five master tables: one array of shared, immutable rows in ascending
// key order, with lookups by key (exact, nearest, range) and by row index. The table never sorts:
// the order comes from the image, which the builder writes sorted. Lookups are binary searches
// over a parallel key array and never allocate.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "game/masterdata/InternedString.h"
#include "game/masterdata/MasterMember.h"
#include "game/masterdata/RowRange.h"
#include "game/masterdata/ValidationReport.h"

namespace game {

template <MasterRow TRow>
class MasterTable {
 public:
  using RowType = TRow;
  using KeyType = typename TRow::KeyType;
  using RowPtr = std::shared_ptr<const TRow>;
  using RowArray = std::vector<RowPtr>;
  static constexpr bool TextKeyed = std::is_same_v<KeyType, InternedString>;
  // What a lookup takes: a TextKey (never interned) for text keys, the integer otherwise.
  using Probe = std::conditional_t<TextKeyed, TextKey, KeyType>;
  using KeySelector = KeyType (*)(const TRow&);

  // The table over rows, which must already be sorted by key; rows are kept as given.
  explicit MasterTable(RowArray rows) : m_rows(std::move(rows)) {
    m_keys.reserve(m_rows.size());
    if constexpr (TextKeyed) {
      // The key texts, copied side by side in key order: a search's last steps read nearby bytes.
      size_t total = 0;
      for (const RowPtr& row : m_rows) total += TRow::PrimaryKey(*row).View().size();
      m_keyText = std::make_unique_for_overwrite<char[]>(total + 1);  // filled just below
      char* next = m_keyText.get();
      for (const RowPtr& row : m_rows) {
        const InternedString& key = TRow::PrimaryKey(*row);
        if (key.IsNone()) {
          m_keys.push_back(TextKey());
          continue;
        }
        std::memcpy(next, key.View().data(), key.View().size());
        m_keys.push_back(TextKey(std::string_view(next, key.View().size())));
        next += key.View().size();
      }
    } else {
      for (const RowPtr& row : m_rows) m_keys.push_back(TRow::PrimaryKey(*row));
    }
  }

  // Number of rows.
  int Count() const noexcept { return static_cast<int>(m_rows.size()); }
  // Every row, ascending.
  RowRange<TRow> All() const noexcept { return RowRange<TRow>(&m_rows, 0, Count() - 1, true); }
  // The row array itself (ascending key order), for readers that keep rows.
  const RowArray& Rows() const noexcept { return m_rows; }
  // The row-to-key function.
  static KeySelector PrimaryKeySelector() noexcept { return [](const TRow& row) -> KeyType { return TRow::PrimaryKey(row); }; }

  // The row with that key, or nullptr. With repeated keys, whichever equal row the search meets first.
  const TRow* FindById(Probe key) const noexcept {
    const int index = FindIndex(key);
    return index < 0 ? nullptr : m_rows[static_cast<size_t>(index)].get();
  }
  // The row index of the row with that key, or -1.
  int FindIndexById(Probe key) const noexcept { return FindIndex(key); }
  // True and the row when found; false and nullptr otherwise.
  bool TryFindById(Probe key, const TRow*& row) const noexcept {
    row = FindById(key);
    return row != nullptr;
  }
  // The row with that key, else the nearest row below (selectLower) or above; nullptr when none.
  const TRow* FindClosestById(Probe key, bool selectLower) const noexcept {
    if (m_rows.empty()) return nullptr;
    const int index = ClosestIndex(key, selectLower);
    if (index < 0 || index >= Count()) return nullptr;
    return m_rows[static_cast<size_t>(index)].get();
  }
  // The rows whose keys lie in [minimum, maximum], ascending or descending.
  RowRange<TRow> FindRangeById(Probe minimum, Probe maximum, bool ascending) const noexcept {
    int first = ClosestIndex(minimum, false);
    int last = ClosestIndex(maximum, true);
    if (first == -1) first = 0;
    if (last == Count()) last = Count() - 1;
    return RowRange<TRow>(&m_rows, first, last, ascending);
  }

  // Adds one failure per repeated key (a key present n times gives n - 1).
  void ValidateUnique(ValidationReport& report, std::string_view tableName) const {
    std::unordered_set<KeyIdentity, IdentityHash> seen;
    seen.reserve(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i) {
      if (seen.insert(Identity(m_keys[i])).second) continue;
      report.Add(ValidationFailure{std::string(TRow::TypeName), std::string(tableName),
                                   fmt::format("Unique failed: ID is repeated, value = {}", KeyText(m_keys[i])),
                                   m_rows[i]});
    }
  }

  // The key as text, for messages ("(none)" for a none key).
  static std::string KeyText(Probe key) {
    if constexpr (TextKeyed) {
      return key.IsNone() ? std::string("(none)") : std::string(key.View());
    } else {
      return std::to_string(key);
    }
  }

 protected:
  ~MasterTable() = default;

 private:
  // A key's identity for uniqueness: its text (none is kept apart from every text), or the integer.
  using KeyIdentity = std::conditional_t<TextKeyed, std::pair<bool, std::string_view>, KeyType>;
  struct IdentityHash {
    size_t operator()(const KeyIdentity& key) const noexcept {
      if constexpr (TextKeyed) {
        return std::hash<std::string_view>{}(key.second) ^ (key.first ? 0x9E3779B97F4A7C15ull : 0);
      } else {
        return std::hash<KeyType>{}(key);
      }
    }
  };
  static KeyIdentity Identity(Probe key) noexcept {
    if constexpr (TextKeyed) {
      return {key.IsNone(), key.View()};
    } else {
      return key;
    }
  }

  int Compare(size_t index, Probe key) const noexcept {
    return CompareKeys(m_keys[index], key);
  }

  int FindIndex(Probe key) const noexcept {
    int lo = 0;
    int hi = Count() - 1;
    while (lo <= hi) {
      const int mid = static_cast<int>((static_cast<unsigned>(lo) + static_cast<unsigned>(hi)) >> 1);
      const int c = Compare(static_cast<size_t>(mid), key);
      if (c == 0) return mid;
      if (c < 0) {
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    return -1;
  }

  // The matching index, else lo (selectLower) or hi of the final bracket: -1 .. Count().
  int ClosestIndex(Probe key, bool selectLower) const noexcept {
    int lo = -1;
    int hi = Count();
    while (hi - lo > 1) {
      const int mid = lo + ((hi - lo) >> 1);
      const int c = Compare(static_cast<size_t>(mid), key);
      if (c == 0) return mid;
      if (c > 0) {
        hi = mid;
      } else {
        lo = mid;
      }
    }
    return selectLower ? lo : hi;
  }

  RowArray m_rows;
  std::vector<Probe> m_keys;          // m_keys[i] is the key of m_rows[i]
  std::unique_ptr<char[]> m_keyText;  // the bytes of text keys
};

}  // namespace game
