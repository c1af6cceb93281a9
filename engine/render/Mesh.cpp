/*
 * Stores mesh data behind setters that raise the version, and generates the built-in primitives.
 * Each Make function fills a Builder with vertices and indices; Revolve and Cap do this for the
 * round shapes. Builder::Build then hands the arrays to a new Mesh through the same setters other
 * callers use. Mesh::Builtin runs a Make function on the first request for its shape and returns
 * that same mesh from then on.
 */
#include "engine/render/Mesh.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"

namespace engine {

void Mesh::SetVertices(std::vector<Vector3> v) {
  m_vertices = std::move(v);
  // Starting from fresh bounds means an empty vertex list does not keep the old box.
  m_bounds = engine::Bounds();
  if (!m_vertices.empty()) {
    // The box is seeded with the first vertex; seeding with zero would stretch it to the origin
    // for meshes that lie away from it.
    Vector3 lo = m_vertices[0], hi = m_vertices[0];
    for (const Vector3& p : m_vertices) {
      lo = Vector3::Min(lo, p);
      hi = Vector3::Max(hi, p);
    }
    m_bounds.SetMinMax(lo, hi);
  }
  ++m_version;
}
void Mesh::SetNormals(std::vector<Vector3> n) { m_normals = std::move(n); ++m_version; }
void Mesh::SetUV(std::vector<Vector2> uv) { m_uv = std::move(uv); ++m_version; }
void Mesh::SetColors(std::vector<Color> c) { m_colors = std::move(c); ++m_version; }

void Mesh::SetTriangles(std::vector<uint32_t> triangles) {
  if (triangles.size() % 3 != 0) {
    throw ArgumentException(fmt::format("{} triangle indices is not a multiple of 3", triangles.size()));
  }
  // Indices are checked against the vertices set at this moment, so SetVertices has to come first.
  // Both checks run before the move, so a rejected list leaves the old triangles and version in
  // place.
  for (uint32_t i : triangles) {
    if (i >= m_vertices.size()) {
      throw ArgumentException(fmt::format("triangle index {} is past the {} vertices", i, m_vertices.size()));
    }
  }
  m_triangles = std::move(triangles);
  ++m_version;
}

namespace {
// Collects vertices in parallel arrays: entry i of v, n and uv describes the same vertex, and Add
// returns that i for use in t.
struct Builder {
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<uint32_t> t;
  uint32_t Add(Vector3 p, Vector3 normal, Vector2 texcoord) {
    v.push_back(p);
    n.push_back(normal);
    uv.push_back(texcoord);
    return static_cast<uint32_t>(v.size() - 1);
  }
  // A quad a-b-c-d, clockwise seen from the side its normal faces (front faces wind clockwise).
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { t.insert(t.end(), {a, b, c, a, c, d}); }
  // Moves the arrays out, so a Builder makes one mesh. Vertices are set before triangles because
  // SetTriangles checks against them.
  Mesh* Build(const char* name) {
    auto* m = new Mesh();
    m->AddRef();  // built-ins live for the whole process
    m->SetName(name);
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUV(std::move(uv));
    m->SetTriangles(std::move(t));
    return m;
  }
};

Mesh* MakeCube() {
  Builder b;
  // Each face: its normal and two in-plane axes (right, up as seen from outside).
  const Vector3 faces[6][3] = {
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
  };
  for (const auto& f : faces) {
    // The face centre and half-axes give the corners. For the first face c is (0, 0, -0.5), so c -
    // r - u is (-0.5, -0.5, -0.5). Faces share no vertices (24 in all), which keeps each normal
    // flat and the edges sharp.
    const Vector3 c = f[0] * 0.5f, r = f[1] * 0.5f, u = f[2] * 0.5f;
    const uint32_t i0 = b.Add(c - r - u, f[0], {0, 0});
    const uint32_t i1 = b.Add(c - r + u, f[0], {0, 1});
    const uint32_t i2 = b.Add(c + r + u, f[0], {1, 1});
    const uint32_t i3 = b.Add(c + r - u, f[0], {1, 0});
    b.Quad(i0, i1, i2, i3);
  }
  return b.Build("Cube");
}

// A surface of revolution around Y: ring(i) gives (radius, y, normal y-part, normal radial part).
template <class Profile>
void Revolve(Builder& b, int rings, int segments, Profile profile) {
  // Indices are offset by what the builder already holds, so a surface can be added after other
  // geometry.
  const uint32_t start = static_cast<uint32_t>(b.v.size());
  for (int i = 0; i <= rings; ++i) {
    float radius, y, ny, nr;
    profile(i, radius, y, ny, nr);
    // The last column repeats the position of the first, with u = 1 instead of 0; without it the
    // texture would run backwards across the final segment.
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
      const float cx = std::cos(a), cz = std::sin(a);
      b.Add({cx * radius, y, cz * radius}, Vector3::Normalize({cx * nr, ny, cz * nr}),
            {static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(i) / static_cast<float>(rings)});
    }
  }
  const uint32_t stride = static_cast<uint32_t>(segments + 1);
  for (uint32_t i = 0; i < static_cast<uint32_t>(rings); ++i) {
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      // c lies one ring above a. With 24 segments the stride is 25, so the first quad is 0, 25,
      // 26, 1. Profiles must list rings from bottom to top, or the faces would wind inwards.
      const uint32_t a = start + i * stride + s, c = a + stride;
      b.Quad(a, c, c + 1, a + 1);
    }
  }
}

// A flat disc as a triangle fan with its own vertices, so its vertical normal does not blend with
// that of the wall it closes.
void Cap(Builder& b, float y, float radius, int segments, bool up) {
  const Vector3 n = up ? Vector3::Up() : Vector3::Down();
  const uint32_t centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    const float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
    b.Add({std::cos(a) * radius, y, std::sin(a) * radius}, n, {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
  }
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
    const uint32_t a = centre + 1 + s;
    // The order flips with the facing so that each cap is clockwise from its own side. On the
    // cylinder's top the centre is vertex 50, after the wall's 50 vertices, and the first triangle
    // is 50, 52, 51.
    if (up) b.t.insert(b.t.end(), {centre, a + 1, a});
    else b.t.insert(b.t.end(), {centre, a, a + 1});
  }
}

constexpr int Segments = 24;

Mesh* MakeSphere() {
  Builder b;
  constexpr int Rings = 16;
  Revolve(b, Rings, Segments, [](int i, float& r, float& y, float& ny, float& nr) {
    // Latitude runs from -90 to 90 degrees; ring 8 of 16 is the equator, with radius 0.5 and y =
    // 0. On a unit sphere the normal is the position direction, hence the same sine and cosine.
    const float phi = Mathf::PI * static_cast<float>(i) / static_cast<float>(Rings) - Mathf::PI * 0.5f;
    r = 0.5f * std::cos(phi);
    y = 0.5f * std::sin(phi);
    ny = std::sin(phi);
    nr = std::cos(phi);
  });
  return b.Build("Sphere");
}

Mesh* MakeCylinder() {
  Builder b;
  // The wall needs just two rings, with normals pointing straight out.
  Revolve(b, 1, Segments, [](int i, float& r, float& y, float& ny, float& nr) {
    r = 0.5f;
    y = i == 0 ? -1.0f : 1.0f;
    ny = 0;
    nr = 1;
  });
  Cap(b, 1.0f, 0.5f, Segments, true);
  Cap(b, -1.0f, 0.5f, Segments, false);
  return b.Build("Cylinder");
}

Mesh* MakeCapsule() {
  Builder b;
  constexpr int Half = 8;  // rings per hemisphere
  Revolve(b, 2 * Half + 1, Segments, [](int i, float& r, float& y, float& ny, float& nr) {
    // Rings 0..Half: lower hemisphere; Half+1..2*Half+1: upper, shifted up by the cylinder part.
    const bool upper = i > Half;
    // The equator is used twice: i = 8 and i = 9 both give k = 8 and radius 0.5, but y is -0.5 and
    // then 0.5. The strip between these rings is the straight wall.
    const int k = upper ? i - 1 : i;
    const float phi = Mathf::PI * static_cast<float>(k) / static_cast<float>(2 * Half) - Mathf::PI * 0.5f;
    r = 0.5f * std::cos(phi);
    y = 0.5f * std::sin(phi) + (upper ? 0.5f : -0.5f);
    ny = std::sin(phi);
    nr = std::cos(phi);
  });
  return b.Build("Capsule");
}

Mesh* MakePlane() {
  Builder b;
  constexpr int Cells = 10;
  for (int z = 0; z <= Cells; ++z) {
    for (int x = 0; x <= Cells; ++x) {
      // 11 x 11 vertices for 10 x 10 cells, from the (5, 5) corner down to (-5, -5). Texture
      // coordinates fall from 1 to 0 along with the position.
      b.Add({5.0f - static_cast<float>(x), 0, 5.0f - static_cast<float>(z)}, Vector3::Up(),
            {1.0f - static_cast<float>(x) / Cells, 1.0f - static_cast<float>(z) / Cells});
    }
  }
  for (uint32_t z = 0; z < Cells; ++z) {
    for (uint32_t x = 0; x < Cells; ++x) {
      const uint32_t a = z * (Cells + 1) + x, c = a + Cells + 1;
      b.Quad(a, a + 1, c + 1, c);
    }
  }
  return b.Build("Plane");
}

Mesh* MakeQuad() {
  Builder b;
  const Vector3 n = Vector3::Back();
  const uint32_t i0 = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
  const uint32_t i1 = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
  const uint32_t i2 = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
  const uint32_t i3 = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
  b.Quad(i0, i1, i2, i3);
  return b.Build("Quad");
}
}  // namespace

Mesh* Mesh::Builtin(PrimitiveType type) {
  switch (type) {
    // A function-local static builds the shape on first use only. Callers share the result, so
    // changing it changes every object that shows it.
    case PrimitiveType::Sphere: { static Mesh* m = MakeSphere(); return m; }
    case PrimitiveType::Capsule: { static Mesh* m = MakeCapsule(); return m; }
    case PrimitiveType::Cylinder: { static Mesh* m = MakeCylinder(); return m; }
    case PrimitiveType::Cube: { static Mesh* m = MakeCube(); return m; }
    case PrimitiveType::Plane: { static Mesh* m = MakePlane(); return m; }
    case PrimitiveType::Quad: { static Mesh* m = MakeQuad(); return m; }
  }
  throw ArgumentOutOfRangeException("unknown primitive type");
}

}  // namespace engine
