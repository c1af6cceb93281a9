#pragma once
// The ranking manager's caches, read by the ranking views without waiting.
// RankingCache<T>: category (a RankingCategory value) -> the last result; Get of a category never
// written stores and returns the default result (status 0, empty payload).
// RankingCacheSet<T>: board (by identity) -> its cache, created on first use.

#include <cstdint>
#include <map>
#include <memory>

#include "game/services/ranking/IRankingBoard.h"
#include "game/services/ranking/RankingCategory.h"

namespace game {

template <class TResult>
class RankingCache {
 public:
  const TResult& Get(int32_t category) { return m_results.try_emplace(category).first->second; }
  const TResult& Get(RankingCategory category) { return Get(static_cast<int32_t>(category)); }
  void Set(int32_t category, TResult value) { m_results.insert_or_assign(category, std::move(value)); }
  void Set(RankingCategory category, TResult value) { Set(static_cast<int32_t>(category), std::move(value)); }
  // Whether a category holds a result (without storing one).
  bool Contains(int32_t category) const { return m_results.count(category) != 0; }
  void Clear() { m_results.clear(); }

 private:
  std::map<int32_t, TResult> m_results;
};

template <class TResult>
class RankingCacheSet {
 public:
  using Cache = RankingCache<TResult>;

  // The board's cache; an empty one is created and kept when it has none.
  Cache& GetOrCreate(const IRankingBoard& board) {
    std::shared_ptr<Cache>& cache = m_caches[&board];
    if (!cache) cache = std::make_shared<Cache>();
    return *cache;
  }
  void Add(const IRankingBoard& board, std::shared_ptr<Cache> cache) { m_caches.insert_or_assign(&board, std::move(cache)); }
  void Clear() { m_caches.clear(); }
  size_t Count() const noexcept { return m_caches.size(); }

 private:
  std::map<const IRankingBoard*, std::shared_ptr<Cache>> m_caches;
};

}  // namespace game
