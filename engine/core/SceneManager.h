#pragma once
// SceneManager: the loaded scenes, the active scene (where new objects go) and the
// don't-destroy-on-load scene. Scene contents come from a loader that the asset module installs;
// without one, a load makes an empty scene of that name.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

class SceneManager {
 public:
  // Fills a new scene from the content under `key`; throws on failure (the scene is then unloaded).
  using SceneLoader = std::function<void(Scene& scene, std::string_view key)>;

  // Creates a new empty scene (additive; does not change the active scene).
  static Scene* CreateScene(std::string name);
  // Loads a scene by key now. Single unloads every other scene (not don't-destroy-on-load) and
  // makes the new one active; Additive keeps them. On a loader error the new scene is unloaded and
  // the error rethrown; with Single the previous scenes are unloaded only after a successful load.
  static Scene* LoadScene(std::string_view key, LoadSceneMode mode = LoadSceneMode::Single);
  // Unloads (destroys) a scene and everything in it; the active scene moves to the first one left.
  static void UnloadScene(Scene* scene);
  static Scene* GetActiveScene();
  // Returns false when the scene is not loaded.
  static bool SetActiveScene(Scene* scene);
  static Scene* GetSceneByName(std::string_view name);
  // Loaded scenes in load order, without the don't-destroy-on-load scene.
  static int SceneCount();
  static Scene* GetSceneAt(int index);
  // The scene of objects that survive single loads (made on first use).
  static Scene* DontDestroyOnLoadScene();
  // Moves a root object to another scene.
  static void MoveGameObjectToScene(GameObject* go, Scene* scene);

  static void SetSceneLoader(SceneLoader loader);
  // The installed loader (empty when none).
  static SceneLoader GetSceneLoader();
  // The loaded scenes, then don't-destroy-on-load: the order of every object search.
  static std::vector<Scene*> ScenesInSearchOrder();
};

// Every object of type T in the loaded scenes (then don't-destroy-on-load), roots in order,
// each hierarchy depth-first pre-order, components in add order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
// The first of FindObjectsOfType<T>, or null.
template <class T>
T* FindObjectOfType(bool includeInactive = false);

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (Scene* scene : SceneManager::ScenesInSearchOrder()) {
    for (const auto& root : scene->RootGameObjects()) {
      if (!root) continue;
      for (T* t : root->template GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
  }
  return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
  for (Scene* scene : SceneManager::ScenesInSearchOrder()) {
    for (const auto& root : scene->RootGameObjects()) {
      if (!root) continue;
      if (T* t = root->template GetComponentInChildren<T>(includeInactive)) return t;
    }
  }
  return nullptr;
}

}  // namespace engine
