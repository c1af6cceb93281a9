#pragma once
// Dictionary<K, V>: the class library's dictionary as the game uses it: enumeration in insertion
// order, Add that rejects a present key, an indexer-style Set that adds or replaces, TryGetValue.
// Removal keeps the order of the rest.

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"

namespace engine {

template <class K, class V, class Hash = std::hash<K>>
class Dictionary {
 public:
  using value_type = std::pair<K, V>;
  using const_iterator = typename std::vector<value_type>::const_iterator;
  using iterator = typename std::vector<value_type>::iterator;

  Dictionary() = default;
  explicit Dictionary(size_t capacity) {
    m_entries.reserve(capacity);
    m_index.reserve(capacity);
  }
  virtual ~Dictionary() = default;

  size_t Count() const noexcept { return m_entries.size(); }
  bool ContainsKey(const K& key) const { return m_index.count(key) != 0; }
  // Adds a pair; a present key throws ArgumentException.
  void Add(const K& key, V value) {
    if (ContainsKey(key)) throw ArgumentException("An item with the same key has already been added.");
    m_index.emplace(key, m_entries.size());
    m_entries.emplace_back(key, std::move(value));
  }
  // this[key] = value: replaces the value of a present key, else adds the pair.
  void Set(const K& key, V value) {
    auto it = m_index.find(key);
    if (it != m_index.end()) {
      m_entries[it->second].second = std::move(value);
    } else {
      Add(key, std::move(value));
    }
  }
  // this[key]: throws ArgumentException ("key not found") when absent.
  const V& At(const K& key) const {
    auto it = m_index.find(key);
    if (it == m_index.end()) throw ArgumentException("The given key was not present in the dictionary.");
    return m_entries[it->second].second;
  }
  bool TryGetValue(const K& key, V& out) const {
    auto it = m_index.find(key);
    if (it == m_index.end()) return false;
    out = m_entries[it->second].second;
    return true;
  }
  const V* Find(const K& key) const {
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_entries[it->second].second;
  }
  bool Remove(const K& key) {
    auto it = m_index.find(key);
    if (it == m_index.end()) return false;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(it->second));
    m_index.clear();
    for (size_t i = 0; i < m_entries.size(); ++i) m_index.emplace(m_entries[i].first, i);
    return true;
  }
  void Clear() {
    m_entries.clear();
    m_index.clear();
  }

  const_iterator begin() const noexcept { return m_entries.begin(); }
  const_iterator end() const noexcept { return m_entries.end(); }

 private:
  std::vector<value_type> m_entries;
  std::unordered_map<K, size_t, Hash> m_index;
};

}  // namespace engine
