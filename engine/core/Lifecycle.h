#pragma once
// Engine-internal: the lifecycle rules shared by GameObject, Component, Behaviour and Transform.
// Not for game code.

#include <exception>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

class Component;
class GameObject;
class Transform;

class Lifecycle {
 public:
  // Calls fn, logging any exception as the engine does for every callback.
  template <class F>
  static void Guarded(F&& fn) noexcept {
    try {
      std::forward<F>(fn)();
    } catch (const std::exception& e) {
      Log::Exception(e);
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }

  // Awake (if not yet) and OnEnable (if enabled) for a component whose object is active.
  static void Activate(Component* c);
  // OnDisable for a component that had OnEnable.
  static void Deactivate(Component* c);
  // Recomputes active-in-hierarchy below go after a change of its own or its parent's state.
  static void PropagateActive(GameObject* go, bool parentActive);
  // Full destruction of a game object and its subtree.
  static void DestroyGameObject(GameObject* go);
  // Destruction of a single component.
  static void DestroyComponent(Component* c);
};

}  // namespace engine
