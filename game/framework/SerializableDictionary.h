#pragma once
// Dictionaries that the engine's serializer can write: the contents are mirrored into the fields
// m_keys and m_values before writing and rebuilt from them after reading.
//   SerializableDictionary<K, V>                 values stored as they are
//   SerializableStorageDictionary<K, V, Storage> each value wrapped in a DictionaryValueStorage<V>
// After a read a key that occurs twice keeps its last value; arrays of unequal length change
// nothing. Between a successful read and the next write both arrays are none (empty and unset).

#include <vector>

#include "engine/core/Dictionary.h"
#include "engine/core/Exceptions.h"
#include "engine/core/ISerializationCallbackReceiver.h"
#include "engine/core/Reflector.h"

namespace game {

template <class TKey, class TValue, class TStored>
class SerializableDictionaryBase : public engine::Dictionary<TKey, TValue>, public engine::ISerializationCallbackReceiver {
 public:
  using Base = engine::Dictionary<TKey, TValue>;

  SerializableDictionaryBase() = default;
  // Copies every pair of other with the indexer, in other's order.
  explicit SerializableDictionaryBase(const Base& other) : Base(other.Count()) {
    for (const auto& [k, v] : other) this->Set(k, v);
  }

  // Empties this dictionary, then stores every pair of other with the indexer.
  void CopyFrom(const Base* other) {
    this->Clear();
    if (!other) throw engine::NullReferenceException("CopyFrom needs a dictionary");
    for (const auto& [k, v] : *other) this->Set(k, v);
  }

  // Mirrors the pairs into m_keys and m_values, in the dictionary's order.
  void OnBeforeSerialize() override {
    const size_t n = this->Count();
    m_keys.assign(n, TKey{});
    m_values.assign(n, TStored{});
    size_t i = 0;
    for (const auto& [k, v] : *this) {
      m_keys[i] = k;
      SetStoredValue(m_values, i, v);
      ++i;
    }
    m_arraysAreNone = false;
  }

  // Rebuilds the pairs from the arrays as the header says, then sets both arrays to none.
  void OnAfterDeserialize() override {
    const bool none = m_arraysAreNone && m_keys.empty() && m_values.empty();
    if (none || m_keys.size() != m_values.size()) return;
    this->Clear();
    for (size_t i = 0; i < m_keys.size(); ++i) this->Set(m_keys[i], GetStoredValue(m_values, i));
    m_keys.clear();
    m_values.clear();
    m_arraysAreNone = true;
  }

  // The serialised fields: m_keys, then m_values.
  void Reflect(engine::Reflector& r) {
    r.Field("m_keys", m_keys);
    r.Field("m_values", m_values);
  }

  // The mirrored arrays, and whether they are none (empty and unset since the last read).
  const std::vector<TKey>& SerializedKeys() const noexcept { return m_keys; }
  const std::vector<TStored>& SerializedValues() const noexcept { return m_values; }
  bool SerializedArraysAreNone() const noexcept { return m_arraysAreNone && m_keys.empty() && m_values.empty(); }

 protected:
  // How a value goes into and comes out of its array element.
  virtual void SetStoredValue(std::vector<TStored>& values, size_t i, const TValue& value) = 0;
  virtual TValue GetStoredValue(const std::vector<TStored>& values, size_t i) = 0;

 private:
  std::vector<TKey> m_keys;
  std::vector<TStored> m_values;
  bool m_arraysAreNone = true;
};

template <class TKey, class TValue>
class SerializableDictionary : public SerializableDictionaryBase<TKey, TValue, TValue> {
 public:
  using SerializableDictionaryBase<TKey, TValue, TValue>::SerializableDictionaryBase;

 protected:
  void SetStoredValue(std::vector<TValue>& values, size_t i, const TValue& value) override { values[i] = value; }
  TValue GetStoredValue(const std::vector<TValue>& values, size_t i) override { return values[i]; }
};

// Wraps a value the serializer cannot write as an array element directly.
template <class T>
struct DictionaryValueStorage {
  T Data{};
  void Reflect(engine::Reflector& r) { r.Field("Data", Data); }
};

template <class TKey, class TValue, class TStorage = DictionaryValueStorage<TValue>>
class SerializableStorageDictionary : public SerializableDictionaryBase<TKey, TValue, TStorage> {
 public:
  using SerializableDictionaryBase<TKey, TValue, TStorage>::SerializableDictionaryBase;

 protected:
  void SetStoredValue(std::vector<TStorage>& values, size_t i, const TValue& value) override {
    values[i] = TStorage{};
    values[i].Data = value;
  }
  TValue GetStoredValue(const std::vector<TStorage>& values, size_t i) override { return values[i].Data; }
};

}  // namespace game
