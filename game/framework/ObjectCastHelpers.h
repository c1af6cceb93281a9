#pragma once
// ObjectCastHelpers::As<T>: views a loaded object through one of its interfaces. None gives none;
// an object that is not a T throws InvalidCastException.

#include <string>
#include <typeinfo>

#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"

namespace game::ObjectCastHelpers {

template <class T, class U>
T* As(U* object) {
  if (!object) return nullptr;
  if (auto* cast = dynamic_cast<T*>(object)) return cast;
  throw engine::InvalidCastException(std::string("Unable to cast object to ") + typeid(T).name());
}

template <class T, class U>
T* As(const engine::Ref<U>& object) {
  return As<T>(object.Get());
}

}  // namespace game::ObjectCastHelpers
