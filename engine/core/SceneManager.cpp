/*
 * Keeps the engine's scene list, active scene and separate don't-destroy-on-load scene consistent
 * while scenes are created, loaded, unloaded and searched. That state lives in the Engine, so
 * calls that go through Running() throw when no engine runs, while the loader sits in a static of
 * its own and can be set at any time. A load lists the new scene and makes it active before the
 * loader fills it, and only then unloads the others or hands the active role back.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {
SceneManager::SceneLoader& Loader() {
  static SceneManager::SceneLoader loader;
  return loader;
}

Engine& Running() {
  Engine* e = Engine::Current();
  if (!e) throw InvalidOperationException("Scenes need a running engine");
  return *e;
}
}  // namespace

Scene* SceneManager::CreateScene(std::string name) {
  Engine& e = Running();
  // Only this path refuses a duplicate name. LoadScene does not check, so the same key can be
  // loaded twice, and GetSceneByName then returns the earlier one in the list.
  if (GetSceneByName(name)) throw ArgumentException("A scene named '" + name + "' is already loaded");
  auto* scene = new Scene(std::move(name));
  e.m_scenes.emplace_back(scene);
  return scene;
}

Scene* SceneManager::LoadScene(std::string_view key, LoadSceneMode mode) {
  Engine& e = Running();
  // The asset module installs the scene loader from its type registration.
  TypeRegistry::EnsureRegistered();
  auto* scene = new Scene(std::string(key));
  Ref<Scene> keep(scene);
  e.m_scenes.push_back(keep);
  Scene* previousActive = e.m_activeScene;
  // New objects made while loading go to the new scene.
  e.m_activeScene = scene;
  try {
    if (Loader()) Loader()(*scene, key);
  } catch (...) {
    UnloadScene(scene);
    // UnloadScene has just moved the active role to the first scene left; this returns it to the
    // scene that had it before the load.
    e.m_activeScene = previousActive && previousActive->IsLoaded() ? previousActive : nullptr;
    if (!e.m_activeScene && !e.m_scenes.empty()) e.m_activeScene = e.m_scenes.front().Raw();
    throw;
  }
  if (mode == LoadSceneMode::Single) {
    // Iterates over a copy, because UnloadScene erases from m_scenes and would invalidate the
    // loop's iterators.
    auto others = e.m_scenes;
    for (auto& s : others) {
      if (s.Raw() != scene) UnloadScene(s.Raw());
    }
    e.m_activeScene = scene;
    e.FrameClock().levelLoadTime = e.FrameClock().time;
  } else {
    // The new scene stays active only when no previously active scene is still loaded.
    e.m_activeScene = previousActive && previousActive->IsLoaded() ? previousActive : scene;
  }
  return scene;
}

void SceneManager::UnloadScene(Scene* scene) {
  Engine& e = Running();
  if (!scene || scene == e.m_dontDestroyScene.Raw()) return;
  Ref<Scene> keep(scene);
  auto& scenes = e.m_scenes;
  // The scene leaves the list and loses the active role before it is destroyed, so code that runs
  // during the destruction no longer finds it here. With no scene left the active one is null
  // until GetActiveScene makes one.
  scenes.erase(std::remove(scenes.begin(), scenes.end(), keep), scenes.end());
  if (e.m_activeScene == scene) e.m_activeScene = scenes.empty() ? nullptr : scenes.front().Raw();
  Object::DestroyImmediate(scene);
}

Scene* SceneManager::GetActiveScene() {
  Engine& e = Running();
  if (!e.m_activeScene) {
    // Never leave the engine without a place for new objects.
    auto* scene = new Scene("Untitled");
    e.m_scenes.emplace_back(scene);
    e.m_activeScene = scene;
  }
  return e.m_activeScene;
}

bool SceneManager::SetActiveScene(Scene* scene) {
  Engine& e = Running();
  if (!scene || !scene->IsLoaded() || scene == e.m_dontDestroyScene.Raw()) return false;
  e.m_activeScene = scene;
  return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
  for (auto& s : Running().m_scenes) {
    if (s.Raw()->Name() == name) return s.Raw();
  }
  return nullptr;
}

int SceneManager::SceneCount() { return static_cast<int>(Running().m_scenes.size()); }

Scene* SceneManager::GetSceneAt(int index) {
  auto& scenes = Running().m_scenes;
  if (index < 0 || index >= static_cast<int>(scenes.size())) throw ArgumentOutOfRangeException("Scene index out of range");
  return scenes[static_cast<size_t>(index)].Raw();
}

Scene* SceneManager::DontDestroyOnLoadScene() {
  Engine& e = Running();
  if (!e.m_dontDestroyScene) e.m_dontDestroyScene = Ref<Scene>(new Scene("DontDestroyOnLoad"));
  return e.m_dontDestroyScene.Raw();
}

void SceneManager::MoveGameObjectToScene(GameObject* go, Scene* scene) {
  if (!go || !scene || go->GetTransform()->Parent()) {
    throw ArgumentException("Only root GameObjects can be moved to another scene");
  }
  // Holds a reference across the gap between the two root lists. Removal comes first because
  // RemoveRoot erases each matching entry and clears the scene pointer that AddRoot then sets; a
  // move within the same scene thus puts the object last.
  Ref<GameObject> keep(go);
  if (Scene* from = go->GetScene()) from->RemoveRoot(go);
  scene->AddRoot(go);
}

void SceneManager::SetSceneLoader(SceneLoader loader) { Loader() = std::move(loader); }

SceneManager::SceneLoader SceneManager::GetSceneLoader() { return Loader(); }

std::vector<Scene*> SceneManager::ScenesInSearchOrder() {
  std::vector<Scene*> out;
  Engine* e = Engine::Current();
  // Without an engine the list is empty instead of an exception, so object searches simply find
  // nothing.
  if (!e) return out;
  for (auto& s : e->m_scenes) out.push_back(s.Raw());
  if (e->m_dontDestroyScene) out.push_back(e->m_dontDestroyScene.Raw());
  return out;
}

}  // namespace engine
