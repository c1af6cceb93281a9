#pragma once
// FactoryMap<F>: factories keyed by achievement id, kept in the order they were added (the order
// the manager builds records and trackers in). Keys compare exactly.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"

namespace game {

template <class F>
class FactoryMap {
 public:
  using Entry = std::pair<std::string, F>;

  // Appends factory under key; ArgumentException when key is already there.
  void Add(std::string key, F factory) {
    if (Find(key)) throw engine::ArgumentException(fmt::format("FactoryMap: the id '{}' is already present", key));
    m_entries.emplace_back(std::move(key), std::move(factory));
  }
  // The factory of key; ArgumentException naming the key when there is none.
  const F& At(std::string_view key) const {
    if (const F* found = Find(key)) return *found;
    throw engine::ArgumentException(fmt::format("FactoryMap: no factory for the id '{}'", key));
  }
  // The factory of key, or null.
  const F* Find(std::string_view key) const noexcept {
    for (const Entry& e : m_entries) {
      if (e.first == key) return &e.second;
    }
    return nullptr;
  }
  int Count() const noexcept { return static_cast<int>(m_entries.size()); }
  bool IsEmpty() const noexcept { return m_entries.empty(); }
  void Clear() noexcept { m_entries.clear(); }
  // The entries in the order added.
  auto begin() const noexcept { return m_entries.begin(); }
  auto end() const noexcept { return m_entries.end(); }

 private:
  std::vector<Entry> m_entries;
};

}  // namespace game
