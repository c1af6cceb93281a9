/*
 * Holds the registry that turns an authored method name into a call on a target object.
 * Registration stores a type test, the expected argument kind, a type-erased method pointer and a
 * function that knows how to call it. Invoke picks an entry by name and type, checks the argument,
 * then hands all of these to the invoker.
 */
#include "engine/ui/Event.h"

#include <fmt/format.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"

namespace engine {
namespace {

struct Method {
  std::string name;
  // Returns null when the object is not of the registered type.
  Object* (*match)(Object*);
  PersistentValue::Kind kind;
  // Points to a heap copy of the member pointer, since a member pointer can't be converted to
  // void*.
  std::shared_ptr<const void> method;
  PersistentMethods::Invoker invoker;
};

// A function-local static is built on first use, so registrations made during static
// initialisation find it ready.
std::vector<Method>& Methods() {
  static std::vector<Method> methods;
  return methods;
}

const char* KindName(PersistentValue::Kind k) {
  switch (k) {
    case PersistentValue::Kind::None: return "no argument";
    case PersistentValue::Kind::Bool: return "a bool";
    case PersistentValue::Kind::Int: return "an int";
    case PersistentValue::Kind::Float: return "a float";
    case PersistentValue::Kind::String: return "a string";
    case PersistentValue::Kind::Vector2: return "a Vector2";
  }
  return "?";
}

}  // namespace

void PersistentMethods::Add(std::string name, Match match, PersistentValue::Kind kind, std::shared_ptr<const void> method,
                            Invoker invoker) {
  Methods().push_back({std::move(name), match, kind, std::move(method), invoker});
}

bool PersistentMethods::Invoke(Object* target, std::string_view name, const PersistentValue& value, bool valueFromEvent) {
  // The most derived registration wins: later registrations are searched first.
  auto& methods = Methods();
  for (auto it = methods.rbegin(); it != methods.rend(); ++it) {
    if (it->name != name) continue;
    Object* self = it->match(target);
    if (!self) continue;
    PersistentValue v = value;
    // Kinds must match exactly; an int is not converted for a float method. A mismatch ends the
    // search without trying earlier registrations.
    if (v.kind != it->kind) {
      // An event's own argument is dropped for a method without parameters.
      if (!(valueFromEvent && it->kind == PersistentValue::Kind::None)) {
        Log::Error(fmt::format("the persistent listener {}.{} takes {}, but is called with {}", target->Name(), name,
                               KindName(it->kind), KindName(v.kind)));
        return false;
      }
    }
    it->invoker(self, v, it->method.get());
    return true;
  }
  Log::Error(fmt::format("the persistent listener names the method '{}', which '{}' ({}) does not have", name,
                         target->Name(), target->TypeName()));
  return false;
}

// Not a template, so the event header can log without including the log header.
void LogEventListenerException(const std::exception& e) { Log::Exception(e); }

}  // namespace engine
