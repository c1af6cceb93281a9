// The concrete collider shapes: their fields and their world-unit shapes.

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {
// Lower limit for a shape's dimensions, applied after scaling, so that a zero size or scale never
// yields a degenerate shape.
constexpr float MinimumSize = 1e-4f;
// Drops the sign a mirrored scale brings in and replaces NaN or infinity with the minimum: -6
// becomes 6, 0 becomes 0.0001.
float Clean(float v) { return std::isfinite(v) ? std::max(std::fabs(v), MinimumSize) : MinimumSize; }
// Zero passes; Clean later raises it to the minimum, so the stored value stays exactly what was
// set.
bool Valid(float v) { return std::isfinite(v) && v >= 0; }
}  // namespace

void SphereCollider::Reflect(Reflector& r) {
  Collider::Reflect(r);
  r.Field("m_Radius", m_radius);
}

void SphereCollider::SetRadius(float radius) {
  if (!Valid(radius)) {
    Log::Warning(fmt::format("SphereCollider: radius {} rejected", radius));
    return;
  }
  m_radius = radius;
}

physics::ShapeDesc SphereCollider::Shape(const Vector3& s) const {
  physics::ShapeDesc d;
  d.kind = physics::ShapeDesc::Kind::Sphere;
  // A sphere can't stretch along one axis, so one factor serves all three: radius 0.5 under scale
  // (1, 3, 2) gives 1.5.
  d.radius = Clean(m_radius * std::max({s.x, s.y, s.z}));
  return d;
}

void BoxCollider::Reflect(Reflector& r) {
  Collider::Reflect(r);
  r.Field("m_Size", m_size);
}

void BoxCollider::SetSize(const Vector3& size) {
  if (!Valid(size.x) || !Valid(size.y) || !Valid(size.z)) {
    Log::Warning(fmt::format("BoxCollider: size ({}, {}, {}) rejected", size.x, size.y, size.z));
    return;
  }
  m_size = size;
}

physics::ShapeDesc BoxCollider::Shape(const Vector3& s) const {
  physics::ShapeDesc d;
  d.kind = physics::ShapeDesc::Kind::Box;
  // Each axis is scaled and halved on its own, so a size of 2 under a scale of 3 gives a half
  // extent of 3.
  d.halfExtents = Vector3(Clean(m_size.x * s.x * 0.5f), Clean(m_size.y * s.y * 0.5f), Clean(m_size.z * s.z * 0.5f));
  return d;
}

void CapsuleCollider::Reflect(Reflector& r) {
  Collider::Reflect(r);
  r.Field("m_Radius", m_radius);
  r.Field("m_Height", m_height);
  r.Field("m_Direction", m_direction);
}

void CapsuleCollider::SetRadius(float radius) {
  if (!Valid(radius)) {
    Log::Warning(fmt::format("CapsuleCollider: radius {} rejected", radius));
    return;
  }
  m_radius = radius;
}

void CapsuleCollider::SetHeight(float height) {
  if (!Valid(height)) {
    Log::Warning(fmt::format("CapsuleCollider: height {} rejected", height));
    return;
  }
  m_height = height;
}

void CapsuleCollider::SetDirection(int direction) {
  // Unlike the radius and height setters, which warn and keep the old value, a bad axis throws.
  if (direction < 0 || direction > 2) throw ArgumentOutOfRangeException("CapsuleCollider direction must be 0, 1 or 2");
  m_direction = direction;
}

physics::ShapeDesc CapsuleCollider::Shape(const Vector3& s) const {
  physics::ShapeDesc d;
  d.kind = physics::ShapeDesc::Kind::Capsule;
  // Reflect can store a direction that SetDirection would refuse; such a value falls back to the y
  // axis.
  d.axis = (m_direction >= 0 && m_direction <= 2) ? m_direction : 1;
  const float along = d.axis == 0 ? s.x : d.axis == 1 ? s.y : s.z;
  // The larger of the two scales across the axis sets the radius, since the cross-section has to
  // stay round.
  const float across = d.axis == 0 ? std::max(s.y, s.z) : d.axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  d.radius = Clean(m_radius * across);
  // Height counts the round caps, so it can't be less than twice the radius. With radius 0.5,
  // height 2, direction 1 and scale (3, 1, 2), the radius is 1.5 and the height rises from 2 to 3,
  // leaving a sphere.
  d.height = std::max(Clean(m_height * along), 2 * d.radius);
  return d;
}

void MeshCollider::Reflect(Reflector& r) {
  Collider::Reflect(r);
  r.Field("m_Convex", m_convex);
  r.Field("m_Vertices", m_vertices);
}

void MeshCollider::SetVertices(std::vector<Vector3> vertices) {
  for (const auto& v : vertices) {
    // One bad vertex rejects the whole list, and the previous vertices stay in place.
    if (!(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z))) {
      Log::Warning("MeshCollider: vertices with non-finite values rejected");
      return;
    }
  }
  m_vertices = std::move(vertices);
}

physics::ShapeDesc MeshCollider::Shape(const Vector3& s) const {
  physics::ShapeDesc d;
  // m_warned serves this warning and the next, so a collider logs at most one of them however
  // often its shape is built.
  if (!m_convex && !m_warned) {
    Log::Warning(fmt::format("MeshCollider on '{}': only convex meshes are simulated; treated as convex", Name()));
    m_warned = true;
  }
  if (m_vertices.size() < 4) {
    if (!m_warned) Log::Warning(fmt::format("MeshCollider on '{}': fewer than 4 vertices; using a small sphere", Name()));
    m_warned = true;
    d.kind = physics::ShapeDesc::Kind::Sphere;
    d.radius = 0.01f;
    return d;
  }
  d.kind = physics::ShapeDesc::Kind::Convex;
  d.points.reserve(m_vertices.size());
  for (const auto& v : m_vertices) {
    // Checked again because Reflect can fill m_vertices without going through SetVertices.
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) d.points.push_back(Vector3::Scale(v, s));
  }
  return d;
}

}  // namespace engine
