#pragma once
// MeshFilter: the mesh a MeshRenderer on the same object draws. Scenes name a built-in primitive
// ("Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad") in m_builtinMesh or set a mesh object.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter final : public Component {
 public:
  ENGINE_TYPE_NAME(MeshFilter)
  void Reflect(Reflector& r) override;

  // The mesh: the one set, else the named built-in primitive, else null.
  Mesh* SharedMesh() const;
  void SetSharedMesh(Mesh* mesh) { m_mesh = Ref<Mesh>(mesh); }
  // Uses a built-in primitive.
  void SetPrimitive(PrimitiveType type);

 private:
  Ref<Mesh> m_mesh;
  std::string m_builtinMesh;
  mutable Mesh* m_builtinResolved = nullptr;
  mutable std::string m_resolvedName;
};

// The built-in primitive of a name, or false when the name is none of them.
bool ParsePrimitiveType(std::string_view name, PrimitiveType& out);

}  // namespace engine
