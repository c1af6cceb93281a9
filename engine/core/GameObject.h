#pragma once
// GameObject: name, layer (0..31), tag, active-self, exactly one Transform (first component),
// components in add order, scene membership. Created into the active scene.

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Exceptions.h"

namespace engine {

class Scene;
class Transform;

class GameObject final : public Object {
 public:
  // Creates a root game object in the active scene (the engine must be running).
  static GameObject* Create(std::string name = "GameObject");
  // Creates one whose transform is the given subclass instance (RectTransform for the UI).
  static GameObject* CreateWithTransform(std::string name, Transform* transform);
  // Engine use (loaders, cloning, prefab assets): creates a game object outside every scene whose
  // lifecycle never runs while it stays detached; a null transform means a plain Transform. Its
  // children must be detached objects too. Works without a running engine. The returned Ref owns it.
  static Ref<GameObject> CreateDetached(std::string name, Transform* transform = nullptr);
  // True for a detached object (prefab contents, objects being built).
  bool IsDetached() const noexcept { return m_detached; }
  // Engine use: brings a detached root and its subtree to life, as a root of scene (parent null)
  // or as a child of parent; Awake and OnEnable then run down the tree in pre-order.
  void AttachDetached(Scene* scene, Transform* parent = nullptr, bool worldPositionStays = false);

  Transform* GetTransform() const noexcept { return m_transform; }
  std::string_view TypeName() const override { return "GameObject"; }

  int Layer() const noexcept { return m_layer; }
  // Layer 0..31; anything else throws ArgumentOutOfRangeException.
  void SetLayer(int layer);
  const std::string& Tag() const noexcept { return m_tag; }
  void SetTag(std::string tag) { m_tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const noexcept { return m_tag == tag; }

  bool ActiveSelf() const noexcept { return m_activeSelf; }
  // Active itself and every ancestor active.
  bool ActiveInHierarchy() const noexcept { return m_activeInHierarchy; }
  // Activating runs Awake/OnEnable down the newly active subtree; deactivating runs OnDisable.
  void SetActive(bool active);

  // The scene this object belongs to (its root's scene).
  Scene* GetScene() const noexcept;

  // Adds a component; Awake and OnEnable run now when the object is active.
  template <class T>
  T* AddComponent();
  // Adds an already constructed component (the type registry and cloning use this).
  Component* AddComponentInstance(Component* component);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Depth-first pre-order, this object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // All components in add order (the Transform first).
  const std::vector<Ref<Component>>& Components() const noexcept { return m_components; }

  // Marks this root object to survive single scene loads.
  void DontDestroyOnLoad();

 protected:
  void DestroyNow() override;

 private:
  friend class Transform;
  friend class Scene;
  friend class Lifecycle;
  friend class Engine;
  explicit GameObject(std::string name);

  // Visits self and descendants in pre-order; f returns false to skip a subtree.
  template <class F>
  void ForEachInHierarchy(F&& f) const;

  Transform* m_transform = nullptr;  // == m_components[0]
  std::vector<Ref<Component>> m_components;
  std::string m_tag = "Untagged";
  int m_layer = 0;
  bool m_activeSelf = true;
  bool m_activeInHierarchy = false;
  bool m_detached = false;
  Scene* m_scene = nullptr;  // for roots; children ask their root
};

}  // namespace engine

#include "engine/core/Transform.h"

namespace engine {

template <class T>
T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must be a Component");
  return static_cast<T*>(AddComponentInstance(new T()));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : m_components) {
    if (c.Raw()->IsDestroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c.Raw())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : m_components) {
    if (c.Raw()->IsDestroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c.Raw())) out.push_back(t);
  }
  return out;
}

template <class F>
void GameObject::ForEachInHierarchy(F&& f) const {
  if (!f(const_cast<GameObject*>(this))) return;
  const Transform* t = m_transform;
  for (int i = 0; i < t->ChildCount(); ++i) t->GetChild(i)->GetGameObject()->ForEachInHierarchy(f);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  ForEachInHierarchy([&](GameObject* go) {
    if (found) return false;
    if (!includeInactive && !go->ActiveInHierarchy()) return false;
    found = go->GetComponent<T>();
    return found == nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  ForEachInHierarchy([&](GameObject* go) {
    if (!includeInactive && !go->ActiveInHierarchy()) return false;
    for (T* t : go->GetComponents<T>()) out.push_back(t);
    return true;
  });
  return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* t = m_transform; t; t = t->Parent()) {
    GameObject* go = t->GetGameObject();
    if (!includeInactive && !go->ActiveInHierarchy()) continue;
    if (T* c = go->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return GetGameObject()->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return GetGameObject()->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return GetGameObject()->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return GetGameObject()->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
