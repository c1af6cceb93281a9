/*
 * Walks transform trees by recursion and finds components by registered type name. The layer
 * setter and the child search recurse once per level, so stack depth follows hierarchy depth. The
 * by-name lookup reuses a matching component and turns to the registry's factory only when none
 * matches. A null object or transform throws at entry.
 */
#include "game/framework/GameObjectExtensions.h"

#include <string>

#include "engine/core/TypeRegistry.h"

namespace game {

void GameObjectExtensions::SetLayerRecursively(engine::GameObject* go, int layer) {
  if (!go) throw engine::NullReferenceException("SetLayerRecursively needs a game object");
  go->SetLayer(layer);
  engine::Transform* t = go->GetTransform();
  for (int i = 0; i < t->ChildCount(); ++i) SetLayerRecursively(t->GetChild(i)->GetGameObject(), layer);
}

engine::Component* GameObjectExtensions::GetOrAddComponent(engine::GameObject* go, std::string_view typeName) {
  if (!go) throw engine::NullReferenceException("GetOrAddComponent needs a game object");
  const auto* entry = engine::TypeRegistry::Find(typeName);
  if (!entry) throw engine::ArgumentException("Unknown component type '" + std::string(typeName) + "'");
  // As the typed form: a component of a derived type counts.
  for (const auto& c : go->Components()) {
    // Empty slots in the component list are skipped, so they never count as a match.
    if (c && engine::TypeRegistry::IsInstance(*entry, c.Get())) return c.Get();
  }
  // The registry can hold types that are not components, so the made object is checked before it
  // is attached.
  engine::Ref<engine::Object> made(entry->factory());
  auto* component = dynamic_cast<engine::Component*>(made.Get());
  if (!component) throw engine::InvalidCastException("'" + std::string(typeName) + "' is not a component type");
  return go->AddComponentInstance(component);
}

engine::Transform* TransformExtensions::FindChildRecursive(const engine::Transform* transform, std::string_view name) {
  if (!transform) throw engine::NullReferenceException("FindChildRecursive needs a transform");
  for (int i = 0; i < transform->ChildCount(); ++i) {
    engine::Transform* child = transform->GetChild(i);
    if (child->Name() == name) return child;
    if (engine::Transform* found = FindChildRecursive(child, name)) return found;
  }
  return nullptr;
}

}  // namespace game
