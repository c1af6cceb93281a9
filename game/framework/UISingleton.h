#pragma once
// UISingleton<T>: SceneSingleton's rules for components of the user interface, except that the
// scene search of Instance skips inactive objects.

#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticState.h"
#include "game/framework/SingletonUtility.h"
#include "game/framework/TypeNames.h"

namespace game {

template <class T>
class UISingleton : public engine::MonoBehaviour {
 public:
  // The registered component, else the first active one found in the scenes; null with a warning.
  static T* Instance() {
    if (!s_instance) Remember(SingletonUtility::FindObject<T>(false));
    if (!s_instance) engine::Log::Warning(FullTypeName<T>() + " is not present in the active user interface.");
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
  void OnDestroy() final {
    OnReleased();
    if (s_instance.Raw() == static_cast<T*>(this)) s_instance = nullptr;
  }

 private:
  static void Remember(T* instance) {
    engine::RegisterStaticReset(&UISingleton::Reset);
    s_instance = instance;
  }
  static void Reset() { s_instance = nullptr; }
  static inline engine::Ref<T> s_instance;
};

}  // namespace game
