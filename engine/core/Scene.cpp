/*
 * Keeps a scene's ordered root list and each root's pointer back to its scene in step, and
 * destroys the roots along with the scene.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(std::string name) { SetName(std::move(name)); }

void Scene::AddRoot(GameObject* go, int index) {
  go->m_scene = this;
  // The default of -1, like an index at or past the count, appends.
  if (index < 0 || index >= RootCount()) {
    m_roots.emplace_back(go);
  } else {
    m_roots.insert(m_roots.begin() + index, Ref<GameObject>(go));
  }
}

void Scene::RemoveRoot(GameObject* go) {
  m_roots.erase(std::remove(m_roots.begin(), m_roots.end(), Ref<GameObject>(go)), m_roots.end());
  // A root that already points at another scene keeps that pointer.
  if (go->m_scene == this) go->m_scene = nullptr;
}

int Scene::RootIndex(const GameObject* go) const {
  for (size_t i = 0; i < m_roots.size(); ++i) {
    if (m_roots[i].Raw() == go) return static_cast<int>(i);
  }
  return -1;
}

void Scene::DestroyNow() {
  if (!BeginDestroy()) return;
  Ref<Scene> keep(this);
  m_loaded = false;
  // Roots in reverse so that RemoveRoot does not shift the ones still to go.
  while (!m_roots.empty()) {
    Ref<GameObject> root = m_roots.back();
    Object::DestroyImmediate(root.Raw());
    // Pops the root only if destroying it did not already take it off the list, so the loop moves
    // on either way.
    if (!m_roots.empty() && m_roots.back() == root) m_roots.pop_back();
  }
  FinishDestroy();
}

}  // namespace engine
