#pragma once
// Dictionaries that the engine's serializer can write: the contents are mirrored into the fields
// m_keys and m_values before writing and rebuilt from them after reading.
//   SerializableDictionary<K, V>                 values stored as they are
//   SerializableStorageDictionary<K, V, Storage> each value wrapped in a DictionaryValueStorage<V>
// After a read a key that occurs twice keeps its last value; arrays of unequal length, or an array
// the data did not hold, change nothing; two present arrays replace every entry, also when both
// are empty. A none key (a null reference) fails the read with ArgumentNullException and changes
// nothing. Between a successful read and the next write both arrays are none (empty and unset).

#include <cstddef>
#include <type_traits>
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
    m_keysPresent = m_valuesPresent = true;
  }

  // Rebuilds the pairs from the arrays as the header says, then sets both arrays to none.
  void OnAfterDeserialize() override {
    if (KeysAreNone() || ValuesAreNone() || m_keys.size() != m_values.size()) return;
    for (size_t i = 0; i < m_keys.size(); ++i) {
      if (IsNoneKey(m_keys[i])) {
        throw engine::ArgumentNullException("A serialized dictionary key is none (Parameter 'key')");
      }
    }
    this->Clear();
    for (size_t i = 0; i < m_keys.size(); ++i) this->Set(m_keys[i], GetStoredValue(m_values, i));
    m_keys.clear();
    m_values.clear();
    m_keysPresent = m_valuesPresent = false;
  }

  // The serialised fields: m_keys, then m_values. A reader that sizes an array holds it, so an
  // empty array read from data counts as present.
  void Reflect(engine::Reflector& r) {
    ReflectArray(r, "m_keys", m_keys, m_keysPresent);
    ReflectArray(r, "m_values", m_values, m_valuesPresent);
  }

  // The mirrored arrays, and whether they are none (empty and unset since the last read).
  const std::vector<TKey>& SerializedKeys() const noexcept { return m_keys; }
  const std::vector<TStored>& SerializedValues() const noexcept { return m_values; }
  bool SerializedArraysAreNone() const noexcept { return KeysAreNone() && ValuesAreNone(); }

 protected:
  // How a value goes into and comes out of its array element.
  virtual void SetStoredValue(std::vector<TStored>& values, size_t i, const TValue& value) = 0;
  virtual TValue GetStoredValue(const std::vector<TStored>& values, size_t i) = 0;

 private:
  // An array with elements is present whatever the flag says; an empty one only once data held it.
  bool KeysAreNone() const noexcept { return !m_keysPresent && m_keys.empty(); }
  bool ValuesAreNone() const noexcept { return !m_valuesPresent && m_values.empty(); }

  // Only references can be none: a null pointer, or a Ref to nothing (a destroyed object is not none).
  static bool IsNoneKey(const TKey& key) {
    if constexpr (std::is_pointer_v<TKey>) {
      return key == nullptr;
    } else if constexpr (requires { key.Raw(); }) {
      return key.Raw() == nullptr;
    } else {
      return false;
    }
  }

  // The vector field as the reflector's own form does it, noting when a reader sizes it.
  template <class T>
  static void ReflectArray(engine::Reflector& r, const char* name, std::vector<T>& values, bool& present) {
    struct Noted {
      std::vector<T>* values;
      bool* present;
    } noted{&values, &present};
    r.OnArray(name, engine::ArrayField{
                        &noted, [](void* d) { return static_cast<Noted*>(d)->values->size(); },
                        [](void* d, size_t n) {
                          auto* self = static_cast<Noted*>(d);
                          self->values->resize(n);
                          *self->present = true;
                          return true;
                        },
                        [](void* d, size_t i, engine::Reflector& inner) {
                          inner.Field("", (*static_cast<Noted*>(d)->values)[i]);
                        }});
  }

  std::vector<TKey> m_keys;
  std::vector<TStored> m_values;
  bool m_keysPresent = false;
  bool m_valuesPresent = false;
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
