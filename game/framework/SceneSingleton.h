#pragma once
// SceneSingleton<T>: a component placed in a scene that exists once. Its Awake registers it; a
// second component of the type destroys itself in its Awake and never initialises. Instance finds
// the component in the loaded scenes (inactive objects included) when none is registered, and
// warns when there is none. Destroying the registered component forgets it.

#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticState.h"
#include "game/framework/SingletonUtility.h"
#include "game/framework/TypeNames.h"

namespace game {

template <class T>
class SceneSingleton : public engine::MonoBehaviour {
 public:
  // The registered component, else the first one found in the scenes (inactive too); null with a warning.
  static T* Instance() {
    if (!s_instance) Remember(SingletonUtility::FindObject<T>(true));
    if (!s_instance) engine::Log::Warning("SceneSingleton: no instance of " + FullTypeName<T>() + " in the loaded scenes.");
    return s_instance.Get();
  }
  // The registered component, or null; never searches.
  static T* RawInstance() { return s_instance.Get(); }

 protected:
  // Initialisation of the registered component (runs only when Register succeeded).
  virtual void OnRegistered() = 0;
  // Runs when the component is destroyed; empty by default.
  virtual void OnReleased() {}

  void Awake() final {
    if (Register()) OnRegistered();
  }
  // Makes this component the instance, or destroys it when another one is registered.
  bool Register() {
    if (!s_instance) {
      Remember(static_cast<T*>(this));
      return true;
    }
    if (Instance() == static_cast<T*>(this)) return true;
    engine::Object::Destroy(this);
    return false;
  }
  // OnReleased, then forget the instance when it is this component. Overrides call the base.
  void OnDestroy() override {
    OnReleased();
    if (s_instance.Raw() == static_cast<T*>(this)) s_instance = nullptr;
  }

 private:
  static void Remember(T* instance) {
    engine::RegisterStaticReset(&SceneSingleton::Reset);
    s_instance = instance;
  }
  static void Reset() { s_instance = nullptr; }
  static inline engine::Ref<T> s_instance;
};

}  // namespace game
