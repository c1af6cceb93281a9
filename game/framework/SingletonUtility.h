#pragma once
// SingletonUtility: the scene search shared by the singleton bases.

#include "engine/core/SceneManager.h"

namespace game {

class SingletonUtility {
 public:
  SingletonUtility() = delete;
  // The first object of type T in the loaded scenes (then don't-destroy-on-load), or null.
  template <class T>
  static T* FindObject(bool includeInactive) {
    return engine::FindObjectOfType<T>(includeInactive);
  }
};

}  // namespace game
