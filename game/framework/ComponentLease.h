#pragma once
// ComponentLease<T>: what an acquisition of a scene component returns. It has no data of its own:
// every lease of T reads the one request object of T. Value is the component last provided (none
// when nothing answered, or the component is destroyed); Dispose marks the request object unused.

#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace game {

template <class T>
class SceneComponentRequest;

template <class T>
class ComponentLease {
 public:
  // The component last provided for T; reads as none once it is destroyed.
  engine::Ref<T> Value() const;
  // Value as a U (a class it derives from or an interface it implements), or none. Engine object
  // types come back as Ref<U>, interfaces as a pointer valid while the component exists.
  template <class U>
  auto As() const {
    T* value = Value().Get();
    if constexpr (std::is_base_of_v<engine::Object, U>) {
      return engine::Ref<U>(dynamic_cast<U*>(value));
    } else {
      return dynamic_cast<U*>(value);
    }
  }
  // Marks T's request object as not in use (whichever request the lease came from).
  void Dispose() const;
};

}  // namespace game
