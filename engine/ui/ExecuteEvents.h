#pragma once
// ExecuteEvents: delivers an event to the handlers of one interface on a game object.
//   ExecuteEvents::Execute<ISubmitHandler>(go, data, &ISubmitHandler::OnSubmit);
// Execute calls every enabled, active component of go that implements the interface and returns
// whether there was one; ExecuteHierarchy walks up from go to the first object that has one;
// GetHandler gives one handler of a kind on go itself.
// A handler that throws is logged and the others still run.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/EventInterfaces.h"

namespace engine::ui {

class ExecuteEvents {
 public:
  template <class H, class D>
  static bool Execute(GameObject* target, D& data, void (H::*method)(D&)) {
    if (!target || target->IsDestroyed()) return false;
    bool any = false;
    const auto components = target->Components();  // handlers may add or remove components
    for (const auto& c : components) {
      Component* raw = c.Raw();
      if (raw->IsDestroyed() || !raw->IsActiveAndEnabled()) continue;
      H* handler = dynamic_cast<H*>(raw);
      if (!handler) continue;
      any = true;
      try {
        (handler->*method)(data);
      } catch (const std::exception& e) {
        Log::Exception(e);
      }
    }
    return any;
  }

  // The first enabled, active handler of kind H on go itself (null when it has none).
  template <class H>
  static H* GetHandler(GameObject* go) {
    if (!go || go->IsDestroyed()) return nullptr;
    for (const auto& c : go->Components()) {
      Component* raw = c.Raw();
      if (raw->IsDestroyed() || !raw->IsActiveAndEnabled()) continue;
      if (H* handler = dynamic_cast<H*>(raw)) return handler;
    }
    return nullptr;
  }

  // The first object from go up that can handle H (null when none).
  template <class H>
  static GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->GetTransform() : nullptr; t; t = t->Parent()) {
      GameObject* g = t->GetGameObject();
      for (const auto& c : g->Components()) {
        Component* raw = c.Raw();
        if (!raw->IsDestroyed() && raw->IsActiveAndEnabled() && dynamic_cast<H*>(raw)) return g;
      }
    }
    return nullptr;
  }

  template <class H, class D>
  static GameObject* ExecuteHierarchy(GameObject* root, D& data, void (H::*method)(D&)) {
    GameObject* handler = GetEventHandler<H>(root);
    if (handler) Execute<H>(handler, data, method);
    return handler;
  }
};

}  // namespace engine::ui
