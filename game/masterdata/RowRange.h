#pragma once
// RowRange: a view over a contiguous run of one table's rows, ascending or descending, as `All` and
// `FindRangeById` return it. It never copies rows; it is valid while its table lives.

#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/core/Exceptions.h"

namespace game {

template <class TRow>
class RowRange {
 public:
  using RowArray = std::vector<std::shared_ptr<const TRow>>;

  // No rows.
  RowRange() noexcept = default;
  // Rows first..last of rows (inclusive), in ascending or descending order.
  RowRange(const RowArray* rows, int first, int last, bool ascending) noexcept
      : m_rows(rows), m_first(first), m_last(last), m_ascending(ascending) {}

  // True when the array is present and not empty and last is not below first.
  bool HasValue() const noexcept { return m_rows && !m_rows->empty() && m_last >= m_first; }
  // Number of rows: last - first + 1, or 0 without a value.
  int Count() const noexcept { return HasValue() ? m_last - m_first + 1 : 0; }
  bool IsAscending() const noexcept { return m_ascending; }
  int First() const noexcept { return m_first; }
  int Last() const noexcept { return m_last; }

  // Row i of the range (ascending: first + i; descending: last - i); throws ArgumentOutOfRangeException
  // without a value, for a negative i, or for i not below Count().
  const TRow& operator[](int i) const {
    if (!HasValue()) throw engine::ArgumentOutOfRangeException("RowRange: the range holds no rows");
    if (i < 0) throw engine::ArgumentOutOfRangeException("RowRange: index is negative");
    if (i >= Count()) throw engine::ArgumentOutOfRangeException("RowRange: index is not below the row count");
    return *(*m_rows)[static_cast<size_t>(m_ascending ? m_first + i : m_last - i)];
  }

  // The shared row i (same checks), for readers that keep a row.
  const std::shared_ptr<const TRow>& RowAt(int i) const {
    (void)operator[](i);
    return (*m_rows)[static_cast<size_t>(m_ascending ? m_first + i : m_last - i)];
  }

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = TRow;
    using difference_type = std::ptrdiff_t;
    using pointer = const TRow*;
    using reference = const TRow&;
    Iterator() = default;
    Iterator(const RowRange* range, int index) : m_range(range), m_index(index) {}
    reference operator*() const { return (*m_range)[m_index]; }
    pointer operator->() const { return &(*m_range)[m_index]; }
    Iterator& operator++() {
      ++m_index;
      return *this;
    }
    Iterator operator++(int) {
      Iterator old = *this;
      ++m_index;
      return old;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_index == b.m_index; }

   private:
    const RowRange* m_range = nullptr;
    int m_index = 0;
  };

  // Enumeration of elements 0 to Count() - 1.
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, Count()); }

 private:
  const RowArray* m_rows = nullptr;
  int m_first = 0;
  int m_last = -1;
  bool m_ascending = true;
};

}  // namespace game
