#pragma once
// RegisteredSingleton<T, Search>: the rules shared by SceneSingleton and UISingleton. Awake registers
// the component; a second component of the type destroys itself in its Awake and never initialises.
// Instance finds the component in the loaded scenes when none is registered (Search says whether
// inactive objects count and what the warning says when there is none). Destroying the registered
// component forgets it.

#include <string>

#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticState.h"
#include "game/framework/SingletonUtility.h"
#include "game/framework/TypeNames.h"

namespace game {

template <class T, class Search>
class RegisteredSingleton : public engine::MonoBehaviour {
 public:
  // The registered component, else the first one the scene search finds; null with a warning.
  static T* Instance() {
    if (!s_instance) Remember(SingletonUtility::FindObject<T>(Search::IncludeInactive));
    if (!s_instance) engine::Log::Warning(Search::MissingWarning(FullTypeName<T>()));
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
  // OnReleased, then forget the instance when it is this component.
  void OnDestroy() override {
    OnReleased();
    if (s_instance.Raw() == static_cast<T*>(this)) s_instance = nullptr;
  }

 private:
  static void Remember(T* instance) {
    engine::RegisterStaticReset(&RegisteredSingleton::Reset);
    s_instance = instance;
  }
  static void Reset() { s_instance = nullptr; }
  static inline engine::Ref<T> s_instance;
};

}  // namespace game
