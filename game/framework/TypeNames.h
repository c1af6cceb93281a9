#pragma once
// Readable names of C++ types for log lines: the full, namespace-qualified name and the short name.

#include <string>
#include <typeinfo>

#include "engine/core/Text.h"

namespace game {

// The demangled form of a mangled type name (the input itself when it cannot be demangled).
using engine::DemangleTypeName;
// The name without namespaces or enclosing classes ("game::ui::Panel<int>" gives "Panel<int>").
std::string ShortTypeName(const std::string& fullName);

// Full name of T, for example "game::SoundManager".
template <class T>
std::string FullTypeName() {
  return DemangleTypeName(typeid(T).name());
}

// Short name of T, for example "SoundManager".
template <class T>
std::string ShortTypeName() {
  return ShortTypeName(FullTypeName<T>());
}

}  // namespace game
