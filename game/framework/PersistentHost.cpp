/*
 * Makes a named game object and marks it to survive scene loads before returning it.
 */
#include "game/framework/PersistentHost.h"

#include <utility>

namespace game {

engine::GameObject* PersistentHostObject::Create(std::string name) {
  engine::GameObject* object = engine::GameObject::Create(std::move(name));
  object->DontDestroyOnLoad();
  return object;
}

}  // namespace game
