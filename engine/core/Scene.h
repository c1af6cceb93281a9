#pragma once
// Scene: a named set of root game objects. Managed by SceneManager.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

class Scene final : public Object {
 public:
  explicit Scene(std::string name);
  std::string_view TypeName() const override { return "Scene"; }

  bool IsLoaded() const noexcept { return m_loaded && !IsDestroyed(); }
  // Unique per loaded scene (never reused).
  int Handle() const noexcept { return GetInstanceID(); }
  // Root game objects in creation (sibling) order.
  const std::vector<Ref<GameObject>>& RootGameObjects() const noexcept { return m_roots; }
  int RootCount() const noexcept { return static_cast<int>(m_roots.size()); }

 protected:
  void DestroyNow() override;

 private:
  friend class GameObject;
  friend class Transform;
  friend class SceneManager;
  friend class Engine;
  friend class Lifecycle;
  void AddRoot(GameObject* go, int index = -1);
  void RemoveRoot(GameObject* go);
  int RootIndex(const GameObject* go) const;

  std::vector<Ref<GameObject>> m_roots;
  bool m_loaded = true;
};

}  // namespace engine
