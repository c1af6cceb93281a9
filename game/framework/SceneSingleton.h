#pragma once
// SceneSingleton<T>: a component placed in a scene that exists once. Its Awake registers it; a
// second component of the type destroys itself in its Awake and never initialises. Instance finds
// the component in the loaded scenes (inactive objects included) when none is registered, and
// warns when there is none. Destroying the registered component forgets it; overrides of
// OnDestroy call the base.

#include <string>

#include "game/framework/RegisteredSingleton.h"

namespace game {

// The scene search of SceneSingleton: inactive objects count.
struct SceneSingletonSearch {
  static constexpr bool IncludeInactive = true;
  static std::string MissingWarning(const std::string& typeName) {
    return "SceneSingleton: no instance of " + typeName + " in the loaded scenes.";
  }
};

template <class T>
class SceneSingleton : public RegisteredSingleton<T, SceneSingletonSearch> {};

}  // namespace game
