/*
 * Picks the mesh an object shows: an assigned mesh wins, otherwise a built-in one is looked up by
 * name. The name is the reflected value, and the mesh it resolves to is cached.
 */
#include "engine/render/MeshFilter.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"

namespace engine {
namespace {
// The order must match PrimitiveType, since positions here are cast to and from its values.
constexpr const char* PrimitiveNames[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
}

bool ParsePrimitiveType(std::string_view name, PrimitiveType& out) {
  for (int i = 0; i < 6; ++i) {
    if (name == PrimitiveNames[i]) {
      out = static_cast<PrimitiveType>(i);
      return true;
    }
  }
  return false;
}

void MeshFilter::Reflect(Reflector& r) {
  r.Field("m_mesh", m_mesh);
  r.Field("m_builtinMesh", m_builtinMesh);
}

void MeshFilter::SetPrimitive(PrimitiveType type) {
  // An assigned mesh would hide the primitive in SharedMesh, so it is cleared.
  m_mesh = nullptr;
  m_builtinMesh = PrimitiveNames[static_cast<int>(type)];
}

Mesh* MeshFilter::SharedMesh() const {
  if (Mesh* m = m_mesh.Get()) return m;
  if (m_builtinMesh.empty()) return nullptr;
  if (m_resolvedName != m_builtinMesh) {
    // The name is remembered even when it is unknown, so the error is logged once per change of
    // name and not at every call.
    m_resolvedName = m_builtinMesh;
    PrimitiveType type;
    m_builtinResolved = ParsePrimitiveType(m_builtinMesh, type) ? Mesh::Builtin(type) : nullptr;
    if (!m_builtinResolved) Log::Error(fmt::format("{}: unknown built-in mesh '{}'", Name(), m_builtinMesh));
  }
  return m_builtinResolved;
}

}  // namespace engine
