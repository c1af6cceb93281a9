/*
 * Finds the animated float behind a component's property name by asking a process-wide list of
 * resolvers in the order they were added; the first usable answer wins.
 */
#include "engine/core/AnimatedProperties.h"

#include <vector>

#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

struct ResolverEntry {
  const std::type_info* type;
  bool (*matches)(Component&);
  AnimatedProperties::Resolver resolve;
};

std::vector<ResolverEntry>& Resolvers() {
  // Built on first use, so registration works even during static initialization.
  static std::vector<ResolverEntry> resolvers;
  return resolvers;
}

}  // namespace

void AnimatedProperties::Add(const std::type_info& type, bool (*matches)(Component&), Resolver resolver) {
  for (ResolverEntry& e : Resolvers()) {
    // Repeating a registration changes nothing, yet one type may have several different resolvers.
    if (*e.type == type && e.resolve == resolver) return;
  }
  Resolvers().push_back({&type, matches, resolver});
}

AnimatedFloat AnimatedProperties::Resolve(Component& component, std::string_view property) {
  TypeRegistry::EnsureRegistered();  // modules register their resolvers with their types
  AnimatedFloat out;
  for (const ResolverEntry& e : Resolvers()) {
    // A resolver that declines, or accepts but leaves the result empty, passes the search on to
    // the next.
    if (e.matches(component) && e.resolve(component, property, out) && out) return out;
  }
  return {};
}

}  // namespace engine
