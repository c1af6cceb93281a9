#pragma once
// Animated properties that are not plain reflected fields (a renderer's material colour, for
// example): a module registers, for a component type, a resolver that turns a property name into a
// float channel the animation system reads and writes. The animation system asks these resolvers
// first and falls back to the component's reflected fields. Lower modules register here, so the
// animation module needs no edge to them.

#include <functional>
#include <string_view>
#include <typeinfo>

namespace engine {

class Component;

// One animated float: read the current value, write a new one.
struct AnimatedFloat {
  std::function<float()> get;
  std::function<void(float)> set;
  explicit operator bool() const noexcept { return get && set; }
};

class AnimatedProperties {
 public:
  // Fills out and returns true when it handles property on component (which is of the registered type).
  using Resolver = bool (*)(Component& component, std::string_view property, AnimatedFloat& out);

  // Registers a resolver for components of type T or a type derived from it.
  template <class T>
  static void Register(Resolver resolver) {
    Add(typeid(T), [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; }, resolver);
  }

  // The channel for property on component, or an empty one when no resolver handles it.
  static AnimatedFloat Resolve(Component& component, std::string_view property);

 private:
  static void Add(const std::type_info& type, bool (*matches)(Component&), Resolver resolver);
};

}  // namespace engine
