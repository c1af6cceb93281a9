#pragma once
// Helpers on game objects and transforms.

#include <string_view>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"

namespace game::GameObjectExtensions {

// Sets the layer of go and of its whole subtree, depth first, parent before children.
void SetLayerRecursively(engine::GameObject* go, int layer);

// The first component of type T on go, or a new one when there is none (or it was destroyed).
template <class T>
T* GetOrAddComponent(engine::GameObject* go) {
  if (!go) throw engine::NullReferenceException("GetOrAddComponent needs a game object");
  if (T* existing = go->GetComponent<T>()) return existing;
  return go->AddComponent<T>();
}

// The same by registered type name; an unknown name throws ArgumentException.
engine::Component* GetOrAddComponent(engine::GameObject* go, std::string_view typeName);

}  // namespace game::GameObjectExtensions

namespace game::TransformExtensions {

// Depth-first search of the descendants (siblings in order, a child before its subtree) for the
// first one named `name` (ordinal, case-sensitive); the transform itself is not compared.
engine::Transform* FindChildRecursive(const engine::Transform* transform, std::string_view name);

}  // namespace game::TransformExtensions
