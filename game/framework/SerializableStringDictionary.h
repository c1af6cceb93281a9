#pragma once
// SerializableStringDictionary: strings to strings mirrored into the lists m_keys and m_values.
// Unlike SerializableDictionary, a read pairs the lists up to the shorter one and a key that occurs
// twice keeps its first value; the lists stay as they were read.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Dictionary.h"
#include "engine/core/ISerializationCallbackReceiver.h"
#include "engine/core/Reflector.h"

namespace game {

class SerializableStringDictionary : public engine::Dictionary<std::string, std::string>,
                                     public engine::ISerializationCallbackReceiver {
 public:
  // Mirrors the pairs into m_keys and m_values, in the dictionary's order.
  void OnBeforeSerialize() override {
    m_keys.clear();
    m_values.clear();
    for (const auto& [k, v] : *this) {
      m_keys.push_back(k);
      m_values.push_back(v);
    }
  }

  // Rebuilds the pairs from the lists as the header says; the lists are left as read.
  void OnAfterDeserialize() override {
    Clear();
    const size_t n = std::min(m_keys.size(), m_values.size());
    for (size_t i = 0; i < n; ++i) {
      if (!ContainsKey(m_keys[i])) Add(m_keys[i], m_values[i]);
    }
  }

  // The serialised fields: m_keys, then m_values.
  void Reflect(engine::Reflector& r) {
    r.Field("m_keys", m_keys);
    r.Field("m_values", m_values);
  }

  // The mirrored lists, as last written or read.
  std::vector<std::string>& SerializedKeys() noexcept { return m_keys; }
  std::vector<std::string>& SerializedValues() noexcept { return m_values; }

 private:
  std::vector<std::string> m_keys;
  std::vector<std::string> m_values;
};

}  // namespace game
