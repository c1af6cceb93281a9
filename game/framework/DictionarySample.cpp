/*
 * Registers both dictionaries with the reflector after the base class's own fields, and fills them
 * from temporaries built in Populate.
 */
#include "game/framework/DictionarySample.h"

#include "engine/core/GameObject.h"

namespace game {

void DictionarySample::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_strings", m_strings);
  r.Field("m_objectColors", m_objectColors);
}

void DictionarySample::Populate() {
  engine::Dictionary<std::string, std::string> plain;
  plain.Set("first", "one");
  plain.Set("second", "two");
  plain.Set("third", "three");
  m_strings.CopyFrom(&plain);
  engine::Dictionary<engine::Ref<engine::Object>, engine::Color> colors;
  // Wrapping both as Ref<Object> gives the game object and this component one key type, so they
  // fit one dictionary.
  colors.Set(engine::Ref<engine::Object>(GetGameObject()), engine::Color(0, 0, 1, 1));
  colors.Set(engine::Ref<engine::Object>(this), engine::Color(1, 0, 0, 1));
  m_objectColors = ObjectColorDictionary(colors);
}

}  // namespace game
