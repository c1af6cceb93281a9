#pragma once
// Instantiate: deep copies of game-object trees through reflection.
// Every game object of the tree is copied with its name, tag, layer, active
// state and components (each a new instance of its registered type with every reflected field
// copied, serialisation callbacks included). A reference inside the copied tree (to one of its game
// objects or components) is re-pointed to the copy; references outside the tree, and assets, are
// kept. The copy's root is named "<name>(Clone)". Components must be registered types.

#include <string>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class Scene;

// Copies original into the active scene (parent null) or under parent. With worldPositionStays the
// copy takes the original's world pose; otherwise the original's local pose relative to the new
// parent. Awake and OnEnable run on the copy before this returns (when it is active).
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
// Copies original to a world position and rotation (under parent when given).
GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// Copies the component's whole game object and returns the copy's matching component.
template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(T* original, Transform* parent = nullptr, bool worldPositionStays = false);

// Engine use: a detached copy of original's tree (no scene, no lifecycle). `mapping`, when given,
// receives every original game object and component with its copy.
Ref<GameObject> CloneDetached(GameObject* original, std::unordered_map<Object*, Object*>* mapping = nullptr);

// Copies every reflected field of `from` into `to` (same type), re-pointing references found in
// `remap`. Both objects see their serialisation callbacks.
void CopyReflectedFields(Object& from, Object& to, const std::unordered_map<Object*, Object*>& remap);

namespace detail {
Component* InstantiateComponent(Component* original, Transform* parent, bool worldPositionStays);
}

template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(T* original, Transform* parent, bool worldPositionStays) {
  return static_cast<T*>(detail::InstantiateComponent(original, parent, worldPositionStays));
}

}  // namespace engine
