/*
 * Keeps two score lists in rank order by working directly on the vectors shared with the saved
 * progress. InitializeAsync fetches and repairs them, after which reads and insertions go through
 * ListOf, which checks the category and that the list is present. TryAdd relies on the descending
 * order that Normalise establishes.
 */
#include "game/services/ranking/LocalRanking.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "game/services/save/SaveManager.h"

namespace game {

engine::Task<bool> LocalRanking::InitializeAsync(engine::CancellationToken token) {
  if (IsInitialized()) co_return true;
  SaveManager& save = SaveManager::Instance();
  co_await save.LoadAsync(token);
  m_entriesA = save.GetLocalRankingA();
  m_entriesB = save.GetLocalRankingB();
  if (!m_entriesA) throw engine::NullReferenceException("LocalRanking: the saved progress holds no list A");
  if (!m_entriesB) throw engine::NullReferenceException("LocalRanking: the saved progress holds no list B");
  Normalise(m_entriesA, "A");
  Normalise(m_entriesB, "B");
  // Set after the steps that can throw, so a failed load leaves the flag unset and a later call
  // tries again.
  SetInitialized(true);
  co_await engine::Task<>::CompletedTask();
  co_return true;
}

void LocalRanking::Normalise(List& list, const char* which) const {
  // The strict comparison lets equal neighbours count as ordered, and the sort needs it to be
  // strict.
  auto better = [](const LocalRankingEntry& a, const LocalRankingEntry& b) { return a.Score > b.Score; };
  const bool ordered = std::is_sorted(list->begin(), list->end(), better);
  // A negative capacity becomes 0 here; converted directly to size_t it would be a huge limit.
  const size_t limit = static_cast<size_t>(std::max(m_capacity, 0));
  if (ordered && list->size() <= limit) return;
  const size_t before = list->size();
  if (!ordered) std::stable_sort(list->begin(), list->end(), better);
  if (list->size() > limit) list->resize(limit);
  engine::Log::Warning(fmt::format("LocalRanking: saved list {} was {} ({} entries); kept the best {}", which,
                                   ordered ? "too long" : "out of order", before, list->size()));
}

const LocalRanking::List& LocalRanking::ListOf(int category) const {
  const List* list = nullptr;
  if (category == 0) {
    list = &m_entriesA;
  } else if (category == 1) {
    list = &m_entriesB;
  } else {
    throw engine::ArgumentOutOfRangeException(fmt::format("category: {} is neither board 0 nor board 1", category));
  }
  if (!*list) throw engine::InvalidOperationException("LocalRanking: not initialised");
  return *list;
}

const std::vector<LocalRankingEntry>& LocalRanking::GetEntries(int category) const { return *ListOf(category); }

bool LocalRanking::TryAdd(int category, int score, int extra) {
  std::vector<LocalRankingEntry>& list = *ListOf(category);
  // With scores 90, 70, 70, 50 and capacity 4, a new 70 gets position 3 and pushes out the 50; a
  // new 40 gets position 4 and is refused.
  const auto at = std::find_if(list.begin(), list.end(), [score](const LocalRankingEntry& e) { return e.Score < score; });
  const auto position = static_cast<long>(at - list.begin());
  if (position >= m_capacity) return false;
  list.insert(at, LocalRankingEntry(score, extra));
  // One erase is enough, because the list held at most m_capacity entries before the insertion.
  if (static_cast<long>(list.size()) > m_capacity) list.erase(list.begin() + m_capacity);
  return true;
}

void LocalRanking::Dispose() {
  // Drops only this object's reference; the vector lives on while another owner holds it.
  m_entriesA.reset();
  m_entriesB.reset();
  SetInitialized(false);
}

}  // namespace game
