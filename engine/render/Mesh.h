#pragma once
// Mesh: vertices, normals, texture coordinates, vertex colours and triangles (indices, three per
// triangle). The renderer uploads a mesh again when its version changes. Built-in primitives have these
// sizes: cube 1, sphere diameter 1, cylinder and capsule height 2 and diameter 1,
// plane 10 x 10 facing up, quad 1 x 1 facing -Z.

#include <cstdint>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

class Mesh final : public Object {
 public:
  Mesh() = default;
  std::string_view TypeName() const override { return "Mesh"; }

  const std::vector<Vector3>& Vertices() const noexcept { return m_vertices; }
  const std::vector<Vector3>& Normals() const noexcept { return m_normals; }
  const std::vector<Vector2>& UV() const noexcept { return m_uv; }
  const std::vector<Color>& Colors() const noexcept { return m_colors; }
  const std::vector<uint32_t>& Triangles() const noexcept { return m_triangles; }
  void SetVertices(std::vector<Vector3> v);
  void SetNormals(std::vector<Vector3> n);
  void SetUV(std::vector<Vector2> uv);
  void SetColors(std::vector<Color> c);
  // Indices, three per triangle; a count not divisible by 3 or an index past the vertices throws ArgumentException.
  void SetTriangles(std::vector<uint32_t> triangles);
  // Local bounds of the vertices (recomputed by SetVertices).
  const engine::Bounds& Bounds() const noexcept { return m_bounds; }
  // Changes whenever the data changes.
  uint64_t Version() const noexcept { return m_version; }

  // The shared built-in mesh of a primitive (made once, never destroyed).
  static Mesh* Builtin(PrimitiveType type);

 private:
  std::vector<Vector3> m_vertices;
  std::vector<Vector3> m_normals;
  std::vector<Vector2> m_uv;
  std::vector<Color> m_colors;
  std::vector<uint32_t> m_triangles;
  engine::Bounds m_bounds;
  uint64_t m_version = 1;
};

}  // namespace engine
