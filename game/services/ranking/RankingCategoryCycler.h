#pragma once
// RankingCategoryCycler: pages through the four categories of RankingCategoryNames::CycleOrder,
// wrapping at both ends. A screen peeks first and moves only when the category can be shown.

#include "game/services/ranking/RankingCategory.h"

namespace game {

class RankingCategoryCycler {
 public:
  static constexpr int Count = 4;

  // The position in CycleOrder.
  int Index() const noexcept { return m_index; }
  RankingCategory Current() const { return RankingCategoryNames::CycleOrder()[static_cast<size_t>(m_index)]; }
  void MoveNext() noexcept { m_index = (m_index + 1) % Count; }
  void MovePrevious() noexcept { m_index = (m_index + Count - 1) % Count; }
  RankingCategory PeekNext() const { return RankingCategoryNames::CycleOrder()[static_cast<size_t>((m_index + 1) % Count)]; }
  RankingCategory PeekPrevious() const {
    return RankingCategoryNames::CycleOrder()[static_cast<size_t>((m_index + Count - 1) % Count)];
  }
  void Reset() noexcept { m_index = 0; }

 private:
  int m_index = 0;
};

}  // namespace game
