/*
 * A process-wide table linking type names, type_info and factories, used to create objects by name
 * and to name types. Lookups fill the table once, on first use, then scan it linearly in
 * registration order.
 */
#include "engine/core/TypeRegistry.h"

#include <deque>
#include <mutex>

#include "engine/core/Object.h"

namespace engine {
namespace {
struct Registry {
  // A deque's push_back leaves existing elements in place, so entry pointers handed out earlier
  // survive later registrations.
  std::deque<TypeRegistry::Entry> entries;  // stable addresses
};

// Registration writes here directly; lookups fill it first.
Registry& Storage() {
  static Registry registry;
  return registry;
}

Registry& Filled() {
  static std::once_flag once;
  // Registering must not go through here: re-entering call_once on the same flag from inside its
  // callback would deadlock.
  std::call_once(once, [] { RegisterAllTypes(); });
  return Storage();
}
}  // namespace

bool TypeRegistry::Register(std::string name, const std::type_info& type, Factory factory, InstanceTest isInstance) {
  Registry& r = Storage();
  for (const auto& e : r.entries) {
    // The first registration of a name wins; a duplicate changes nothing and returns false.
    if (e.name == name) return false;
  }
  r.entries.push_back(Entry{std::move(name), &type, factory, isInstance});
  return true;
}

bool TypeRegistry::IsInstance(const Entry& entry, const Object* object) {
  if (!object) return false;
  // Without a test function, only the exact dynamic type matches, not derived classes.
  return entry.isInstance ? entry.isInstance(object) : typeid(*object) == *entry.type;
}

const TypeRegistry::Entry* TypeRegistry::Find(std::string_view name) {
  for (const auto& e : Filled().entries) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

std::string_view TypeRegistry::NameOf(const std::type_info& type) {
  for (const auto& e : Filled().entries) {
    if (*e.type == type) return e.name;
  }
  return {};
}

Object* TypeRegistry::Create(std::string_view name) {
  const Entry* e = Find(name);
  return e ? e->factory() : nullptr;
}

void TypeRegistry::EnsureRegistered() { Filled(); }

std::vector<const TypeRegistry::Entry*> TypeRegistry::All() {
  std::vector<const Entry*> out;
  for (const auto& e : Filled().entries) out.push_back(&e);
  return out;
}

}  // namespace engine
