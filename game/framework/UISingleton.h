#pragma once
// UISingleton<T>: SceneSingleton's rules for components of the user interface, except that the
// scene search of Instance skips inactive objects.

#include <string>

#include "game/framework/RegisteredSingleton.h"

namespace game {

// The scene search of UISingleton: only objects active in the hierarchy count.
struct UISingletonSearch {
  static constexpr bool IncludeInactive = false;
  static std::string MissingWarning(const std::string& typeName) {
    return typeName + " is not present in the active user interface.";
  }
};

template <class T>
class UISingleton : public RegisteredSingleton<T, UISingletonSearch> {
 protected:
  // OnReleased, then forget the instance when it is this component.
  void OnDestroy() final { RegisteredSingleton<T, UISingletonSearch>::OnDestroy(); }
};

}  // namespace game
