/*
 * Keeps one process-wide list of methods callable by name and resolves a target object and a name
 * to an entry. AddEntry receives what the Register templates have stripped of its types: a
 * matcher, the bytes of the member pointer and an invoker. Has, Find and Call share Lookup, so
 * they agree on which entry applies.
 */
#include "engine/core/NamedMethods.h"

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include <vector>

namespace engine {

struct NamedMethods::Entry {
  std::string name;
  const std::type_info* type;
  MethodSignature signature;
  Matcher matches;
  // Member pointers of different classes have different types, so they are held as raw bytes; the
  // invoker generated with the entry copies them back into the right type.
  std::vector<unsigned char> method;  // the member-function pointer's bytes
  Invoker invoke;
};

namespace {

// Registrations are made once per process, like the type registry's.
std::vector<std::unique_ptr<NamedMethods::Entry>>& Entries() {
  // Entries are held by pointer, so an Entry* from Lookup stays valid if a called method registers
  // more and the vector grows.
  static std::vector<std::unique_ptr<NamedMethods::Entry>> entries;
  return entries;
}

}  // namespace

void NamedMethods::AddEntry(std::string name, const std::type_info& type, MethodSignature signature, Matcher matches,
                            const void* method, size_t methodSize, Invoker invoke) {
  const auto* bytes = static_cast<const unsigned char*>(method);
  for (auto& e : Entries()) {
    if (*e->type == type && e->name == name) {
      // The matcher is left alone since it depends only on the type, which is equal here.
      e->signature = signature;
      e->method.assign(bytes, bytes + methodSize);
      e->invoke = invoke;
      return;
    }
  }
  Entries().push_back(std::make_unique<Entry>(Entry{std::move(name), &type, signature, matches,
                                                   std::vector<unsigned char>(bytes, bytes + methodSize), invoke}));
}

namespace {

// The most derived registration wins: the entry whose type is the target's own, else the first match.
NamedMethods::Entry* Lookup(Object& target, std::string_view name) {
  TypeRegistry::EnsureRegistered();  // modules register their methods with their types
  NamedMethods::Entry* found = nullptr;
  for (auto& e : Entries()) {
    if (e->name != name || !e->matches(target)) continue;
    if (*e->type == typeid(target)) return e.get();
    // The search goes on after a base-type match because a later entry may be for the target's
    // exact type.
    if (!found) found = e.get();
  }
  return found;
}

}  // namespace

bool NamedMethods::Has(Object& target, std::string_view name) { return Lookup(target, name) != nullptr; }

bool NamedMethods::Find(Object& target, std::string_view name, MethodSignature& signature) {
  Entry* e = Lookup(target, name);
  if (!e) return false;
  signature = e->signature;
  return true;
}

bool NamedMethods::Call(Object& target, std::string_view name, const MethodArguments& args) {
  Entry* e = Lookup(target, name);
  if (!e) return false;
  e->invoke(target, e->method.data(), args);
  return true;
}

}  // namespace engine
