/*
 * Keeps a local pose per node and derives world values on demand by walking up the parent chain;
 * nothing is cached, so a change to a parent shows in its descendants at once. World setters
 * convert back into the parent's space and store only local values. Hierarchy edits keep three
 * things in step: the parent pointer, the parent's child list and the scene's root list. A node
 * with a parent is held in that child list, one without in the root list.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Reflector.h"
#include "engine/core/Scene.h"

namespace engine {

// Exposes just the local pose; parent and children are not passed to the reflector here.
void Transform::Reflect(Reflector& r) {
  r.Field("m_LocalPosition", m_localPosition);
  r.Field("m_LocalRotation", m_localRotation);
  r.Field("m_LocalScale", m_localScale);
}

namespace {

// An assigned rotation is kept as a unit quaternion; one that already is stays bit for bit.
Quaternion Normalised(const Quaternion& q) {
  // Compares the squared length, which spares a square root. A quaternion of length 2 gives 4 and
  // is normalised; one within 1e-6 of 1 is returned untouched, so repeated get and set adds no
  // rounding.
  const float sqr = Quaternion::Dot(q, q);
  return std::fabs(sqr - 1.0f) <= 1e-6f ? q : Quaternion::Normalize(q);
}

}  // namespace

void Transform::SetLocalRotation(const Quaternion& q) noexcept { m_localRotation = Normalised(q); }

// Recurses to the root, so the cost grows with depth. The parent matrix stands on the left: a
// point goes through the local pose first, then through each ancestor.
Matrix4x4 Transform::LocalToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
  return m_parent ? m_parent->LocalToWorldMatrix() * local : local;
}

Matrix4x4 Transform::WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

Vector3 Transform::Position() const {
  // The local position is a point in the parent's space, so the parent's matrix alone carries it
  // to world; this node's own rotation and scale play no part.
  return m_parent ? m_parent->LocalToWorldMatrix().MultiplyPoint3x4(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(const Vector3& p) {
  m_localPosition = m_parent ? m_parent->InverseTransformPoint(p) : p;
}

Quaternion Transform::Rotation() const {
  return m_parent ? m_parent->Rotation() * m_localRotation : m_localRotation;
}

void Transform::SetRotation(const Quaternion& q) {
  const Quaternion n = Normalised(q);
  // Solves parent * local = n for local. The inverse must be on the left, because quaternion
  // products do not commute.
  m_localRotation = m_parent ? Quaternion::Inverse(m_parent->Rotation()) * n : n;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::LossyScale() const {
  if (!m_parent) return m_localScale;
  // Local scale (0.5, 1, 3) under a parent of (2, 2, 2) gives (1, 2, 6).
  return Vector3::Scale(m_parent->LossyScale(), m_localScale);
}

void Transform::SetForward(const Vector3& dir) {
  // The threshold is on the squared length, so directions shorter than 1e-6 leave the rotation as
  // it is.
  if (dir.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir));
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const { return WorldToLocalMatrix().MultiplyPoint3x4(p); }

// Uses rotation alone, so scale does not change the length of d; InverseTransformVector goes
// through the full matrix instead.
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(Rotation()) * d; }

Vector3 Transform::TransformVector(const Vector3& v) const { return LocalToWorldMatrix().MultiplyVector(v); }

Vector3 Transform::InverseTransformVector(const Vector3& v) const { return WorldToLocalMatrix().MultiplyVector(v); }

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
  const Quaternion q = Quaternion::Euler(eulers);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the node's own axes. The world case below puts q on the
    // left of the world rotation, then converts back to local.
    m_localRotation = m_localRotation * q;
  } else {
    SetRotation(q * Rotation());
  }
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
  const Quaternion q = Quaternion::AngleAxis(angle, axis);
  if (relativeTo == Space::Self) {
    m_localRotation = m_localRotation * q;
  } else {
    SetRotation(q * Rotation());
  }
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
  // The offset is added in world space. For Self it is first rotated but not scaled, so a
  // translation of 1 moves one world unit even under a scaled parent.
  SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  const Vector3 dir = worldPosition - Position();
  if (dir.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == m_parent) return;
  // A cycle would make the upward walks in Root, Rotation and IsChildOf endless.
  if (parent == this || (parent && parent->IsChildOf(this))) {
    throw InvalidOperationException("A transform can't become a child of itself or of its descendants");
  }
  if (IsDestroyed() || (parent && parent->IsDestroyed())) return;
  GameObject* go = GetGameObject();
  Ref<Transform> keep(this);
  // World values and the scene must be read before unlinking, while the old parent chain still
  // defines them.
  const Vector3 worldPos = Position();
  const Quaternion worldRot = Rotation();
  const Vector3 worldScale = LossyScale();
  Scene* scene = go->GetScene();

  if (m_parent) {
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
  } else if (scene) {
    scene->RemoveRoot(go);
  }
  m_parent = parent;
  if (parent) {
    parent->m_children.push_back(keep);
    // A child is not a scene root, so its own scene pointer is cleared; AddRoot handles the
    // opposite move.
    go->m_scene = nullptr;
  } else if (scene) {
    scene->AddRoot(go);
  }

  if (worldPositionStays) {
    // The setters convert through m_parent, so they must run after it has been switched to the new
    // parent.
    SetPosition(worldPos);
    SetRotation(worldRot);
    if (parent) {
      const Vector3 ps = parent->LossyScale();
      // World scale 2 under a parent scale of 4 becomes local 0.5. A zero parent component cannot
      // be divided by, so the world value is kept as the local one.
      auto div = [](float a, float b) { return b != 0 ? a / b : a; };
      m_localScale = Vector3(div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z));
    } else {
      m_localScale = worldScale;
    }
  }
  // The new ancestors may differ in active state, so it is passed down again; a root counts as
  // having an active parent.
  const bool parentActive = parent ? parent->GetGameObject()->ActiveInHierarchy() : true;
  Lifecycle::PropagateActive(go, parentActive);
}

Transform* Transform::Root() noexcept {
  Transform* t = this;
  while (t->m_parent) t = t->m_parent;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) throw ArgumentOutOfRangeException("Transform child index out of bounds");
  return m_children[static_cast<size_t>(index)].Raw();
}

// Matches one path segment per level against direct children; the first child with the name wins,
// with no backtracking to a later namesake. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (const auto& child : current->m_children) {
      if (child.Raw()->Name() == name) {
        next = child.Raw();
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const noexcept {
  if (m_parent) {
    const auto& s = m_parent->m_children;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i].Raw() == this) return static_cast<int>(i);
    }
    return 0;
  }
  const GameObject* go = GetGameObject();
  const Scene* scene = go ? go->GetScene() : nullptr;
  // Roots take their order from the scene; without a scene the index is 0.
  return scene ? scene->RootIndex(go) : 0;
}

void Transform::SetSiblingIndex(int index) {
  Ref<Transform> keep(this);
  if (m_parent) {
    auto& s = m_parent->m_children;
    s.erase(std::remove(s.begin(), s.end(), keep), s.end());
    // The index applies to the list after removal: in A, B, C, moving A to 1 gives B, A, C.
    // Clamping turns oversized values into an append, which SetAsLastSibling relies on.
    const size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(s.size())));
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), keep);
    return;
  }
  GameObject* go = GetGameObject();
  if (Scene* scene = go ? go->GetScene() : nullptr) {
    scene->RemoveRoot(go);
    scene->AddRoot(go, std::max(index, 0));
  }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// The walk starts at this node, so a transform counts as a child of itself; a null ancestor gives
// false.
bool Transform::IsChildOf(const Transform* ancestor) const noexcept {
  for (const Transform* t = this; t; t = t->m_parent) {
    if (t == ancestor) return true;
  }
  return false;
}

void Transform::DetachChildren() {
  // Iterates over a copy, because SetParent erases from m_children and would invalidate the loop's
  // iterators.
  const auto children = m_children;
  for (const auto& c : children) c.Raw()->SetParent(nullptr, true);
}

void Transform::DestroyNow() { Component::DestroyNow(); }

}  // namespace engine
