#pragma once
// PersistentSingleton<T>: a component found or made on demand and kept across scene loads. The first
// Instance registers the first component of T in the scenes (inactive too) or, when there is none,
// makes a game object named after T with one. A second component only logs a warning.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticState.h"
#include "game/framework/PersistentHost.h"
#include "game/framework/SingletonUtility.h"
#include "game/framework/TypeNames.h"

namespace game {

template <class T>
class PersistentSingleton : public engine::MonoBehaviour {
 public:
  // EnsureCreated, then the registered component.
  static T* Instance() {
    EnsureCreated();
    return s_instance.Get();
  }
  // Registers the component of T found in the scenes, or makes one on a new game object named after T.
  static void EnsureCreated() {
    if (s_instance) return;
    if (T* found = SingletonUtility::FindObject<T>(true)) {
      found->Register();
      return;
    }
    engine::GameObject* go = PersistentHostObject::Create(ShortTypeName<T>());
    go->AddComponent<T>()->Register();
  }
  // The registered component, or null; never searches, makes or logs.
  static T* RawInstance() { return s_instance.Get(); }

  // Makes this component the instance (kept across scene loads, then OnRegistered); a duplicate warns.
  void Register() {
    T* self = static_cast<T*>(this);
    if (!s_instance) {
      engine::RegisterStaticReset(&PersistentSingleton::Reset);
      s_instance = self;
      GetGameObject()->DontDestroyOnLoad();
      OnRegistered();
      return;
    }
    if (s_instance.Get() == self) return;
    engine::Log::Warning("PersistentSingleton: another instance of " + FullTypeName<T>() +
                         " exists; this one is not registered.");
  }

 protected:
  // Initialisation of the registered component.
  virtual void OnRegistered() = 0;
  // Runs when the component is destroyed; empty by default.
  virtual void OnReleased() {}

  void OnDestroy() final {
    OnReleased();
    if (s_instance.Raw() == static_cast<T*>(this)) s_instance = nullptr;
  }

 private:
  static void Reset() { s_instance = nullptr; }
  static inline engine::Ref<T> s_instance;
};

}  // namespace game
