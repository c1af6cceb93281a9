#pragma once
// Helpers on arrays, lists, sequences, sets, queues and dictionaries. An "absent" collection is a
// null pointer: an operation on it throws NullReferenceException.
// Random choices use the engine's integer range (minimum inclusive, maximum exclusive).

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <numeric>
#include <optional>
#include <queue>
#include <random>
#include <ranges>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Dictionary.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"
#include "engine/task/Task.h"

namespace game::ArrayExtensions {

// True for an absent array or one of length 0.
template <class T>
bool IsNullOrEmpty(const std::vector<T>* array) {
  return !array || array->empty();
}
// True only for a present array of length 0.
template <class T>
bool IsEmpty(const std::vector<T>* array) {
  return array && array->empty();
}
// The element at Random::Range(0, size); the default value when empty.
template <class T>
T RandomElement(const std::vector<T>* array) {
  if (!array) throw engine::NullReferenceException("RandomElement needs an array");
  if (array->empty()) return T{};
  return (*array)[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(array->size())))];
}

}  // namespace game::ArrayExtensions

namespace game::CollectionExtensions {

template <class T>
T RandomElement(const std::vector<T>& list) {
  return ArrayExtensions::RandomElement(&list);
}

// Calls action on each element in order; an exception from the action reaches the caller.
template <std::ranges::input_range R, class F>
void ForEach(R&& sequence, F&& action) {
  for (auto&& element : sequence) action(element);
}

// For each element in order, starts action(element) and awaits its task before the next element.
// An action's error ends the task with that error; later elements are not visited. The sequence
// is taken by value, so it stays valid while the task waits.
template <std::ranges::input_range R, class F>
engine::Task<> ForEachAsync(R sequence, F action) {
  for (auto&& element : sequence) co_await action(element);
}

// A lazy view that calls action on each element as it is enumerated, then yields it.
template <std::ranges::viewable_range R, class F>
auto Do(R&& sequence, F action) {
  return std::views::all(std::forward<R>(sequence)) |
         std::views::transform([action](auto&& element) -> decltype(auto) {
           action(element);
           return std::forward<decltype(element)>(element);
         });
}

// The view SkipLastElement returns: it reads one element ahead of what it yields, so each element
// comes out only after its successor has been read; the last one read is never yielded. Each
// element is read from the source exactly once per enumeration.
template <std::ranges::input_range V>
  requires std::ranges::view<V> && std::copy_constructible<std::ranges::range_value_t<V>>
class SkipLastView : public std::ranges::view_interface<SkipLastView<V>> {
 public:
  SkipLastView() = default;
  explicit SkipLastView(V base) : m_base(std::move(base)) {}

  class Iterator {
   public:
    using BaseIterator = std::ranges::iterator_t<V>;
    using BaseSentinel = std::ranges::sentinel_t<V>;
    using value_type = std::ranges::range_value_t<V>;
    using difference_type = std::ranges::range_difference_t<V>;
    using iterator_concept =
        std::conditional_t<std::ranges::forward_range<V>, std::forward_iterator_tag, std::input_iterator_tag>;

    Iterator() = default;
    Iterator(BaseIterator it, BaseSentinel end) : m_it(std::move(it)), m_end(std::move(end)) {
      if (m_it == m_end) return;
      m_successor.emplace(*m_it);
      ++m_it;
      Advance();
    }

    const value_type& operator*() const { return *m_held; }
    Iterator& operator++() {
      Advance();
      return *this;
    }
    void operator++(int) { Advance(); }
    Iterator operator++(int)
      requires std::ranges::forward_range<V>
    {
      Iterator before = *this;
      Advance();
      return before;
    }
    friend bool operator==(const Iterator& it, std::default_sentinel_t) { return !it.m_held; }
    friend bool operator==(const Iterator& a, const Iterator& b)
      requires std::ranges::forward_range<V>
    {
      return a.m_held.has_value() == b.m_held.has_value() && (!a.m_held || a.m_it == b.m_it);
    }

   private:
    // The element read last becomes the one to yield once its successor has been read.
    void Advance() {
      if (!m_successor || m_it == m_end) {
        m_held.reset();
        m_successor.reset();
        return;
      }
      m_held = std::move(m_successor);
      m_successor.emplace(*m_it);
      ++m_it;
    }

    BaseIterator m_it{};
    BaseSentinel m_end{};
    std::optional<value_type> m_held;
    std::optional<value_type> m_successor;
  };

  Iterator begin() { return Iterator(std::ranges::begin(m_base), std::ranges::end(m_base)); }
  std::default_sentinel_t end() const noexcept { return {}; }

 private:
  V m_base{};
};

// A lazy view of every element that has a successor (all but the last); zero or one element
// yields nothing. Each element is yielded only after the next one has been read from the source.
template <std::ranges::viewable_range R>
auto SkipLastElement(R&& sequence) {
  return SkipLastView<std::views::all_t<R>>(std::views::all(std::forward<R>(sequence)));
}

// The elements in a fresh random order (a new order on every call).
template <std::ranges::input_range R>
auto Shuffle(R&& sequence) {
  using T = std::ranges::range_value_t<R>;
  std::vector<std::pair<uint64_t, T>> keyed;
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  for (auto&& e : sequence) keyed.emplace_back(generator(), e);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<T> out;
  out.reserve(keyed.size());
  for (auto& [key, value] : keyed) out.push_back(std::move(value));
  return out;
}

// A weighted random index: with positive weights index i has probability weight_i / total. One
// weight gives 0 and none gives -1 without drawing; when no weight is hit (all zero, negative
// weights) the last index.
int PickWeightedIndex(const std::vector<int32_t>& weights);

template <class T, class R>
void AddRange(std::unordered_set<T>* set, const R* items) {
  if (!items) throw engine::NullReferenceException("AddRange needs items");
  for (const auto& item : *items) {
    if (!set) throw engine::NullReferenceException("AddRange needs a set");
    set->insert(item);
  }
}

template <class T, class R>
void EnqueueRange(std::queue<T>& queue, const R& items) {
  ForEach(items, [&](const auto& item) { queue.push(item); });
}

// (front item, true), or (default, false) when the queue is empty.
template <class T>
std::pair<T, bool> TryDequeue(std::queue<T>& queue) {
  if (queue.empty()) return {T{}, false};
  T item = std::move(queue.front());
  queue.pop();
  return {std::move(item), true};
}

}  // namespace game::CollectionExtensions

namespace game::DictionaryExtensions {

// Adds each pair in order; a present key throws ArgumentException and the pairs before it stay.
template <class K, class V, class R>
void AddRange(engine::Dictionary<K, V>& dictionary, const R& pairs) {
  CollectionExtensions::ForEach(pairs, [&](const auto& p) { dictionary.Add(p.first, p.second); });
}

template <class K, class V>
V GetValueOrDefault(const engine::Dictionary<K, V>& dictionary, const K& key, V defaultValue) {
  const V* found = dictionary.Find(key);
  return found ? *found : std::move(defaultValue);
}

// Adds when absent (true); a present key changes nothing (false).
template <class K, class V>
bool TryAdd(engine::Dictionary<K, V>& dictionary, const K& key, V value) {
  if (dictionary.ContainsKey(key)) return false;
  dictionary.Add(key, std::move(value));
  return true;
}

// Replaces a present key's value (false) or adds the pair (true).
template <class K, class V>
bool AddOrSet(engine::Dictionary<K, V>& dictionary, const K& key, V value) {
  const bool added = !dictionary.ContainsKey(key);
  dictionary.Set(key, std::move(value));
  return added;
}

}  // namespace game::DictionaryExtensions
