#pragma once
// DictionarySample: shows the serializable dictionaries in a component: a string dictionary and a
// dictionary of objects to colours, filled by Populate.

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/MonoBehaviour.h"
#include "game/framework/SerializableDictionary.h"

namespace game {

using StringStringDictionary = SerializableDictionary<std::string, std::string>;
using ObjectColorDictionary = SerializableDictionary<engine::Ref<engine::Object>, engine::Color>;
using ColorArrayStorage = DictionaryValueStorage<std::vector<engine::Color>>;
using StringColorArrayDictionary = SerializableStorageDictionary<std::string, std::vector<engine::Color>, ColorArrayStorage>;
using SampleValueKeyDictionary = SerializableDictionary<int, std::string>;

class DictionarySample : public engine::MonoBehaviour {
 public:
  std::string_view TypeName() const override { return "DictionarySample"; }
  void Reflect(engine::Reflector& r) override;

  const StringStringDictionary& Strings() const noexcept { return m_strings; }
  const ObjectColorDictionary& ObjectColors() const noexcept { return m_objectColors; }
  void SetStrings(const engine::Dictionary<std::string, std::string>& strings) { m_strings.CopyFrom(&strings); }
  // Fills the string dictionary with three fixed pairs and the colour dictionary with this
  // component's game object (blue) and the component itself (red).
  void Populate();

 protected:
  // The colour dictionary holds this object and its game object: drop them so the cycle frees.
  void OnDestroy() override {
    m_objectColors.Clear();
    m_strings.Clear();
  }

 private:
  StringStringDictionary m_strings;
  ObjectColorDictionary m_objectColors;
};

}  // namespace game
