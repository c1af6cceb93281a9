#pragma once
// Transform: position, rotation and scale in a parent/child hierarchy (left-handed, Y up,
// degrees, Euler order Z, X, Y). Children keep their sibling order.

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
 public:
  Transform() = default;
  std::string_view TypeName() const override { return "Transform"; }
  void Reflect(Reflector& r) override;

  // Local pose, relative to the parent.
  const Vector3& LocalPosition() const noexcept { return m_localPosition; }
  void SetLocalPosition(const Vector3& p) noexcept { m_localPosition = p; }
  const Quaternion& LocalRotation() const noexcept { return m_localRotation; }
  void SetLocalRotation(const Quaternion& q) noexcept;
  const Vector3& LocalScale() const noexcept { return m_localScale; }
  void SetLocalScale(const Vector3& s) noexcept { m_localScale = s; }
  Vector3 LocalEulerAngles() const { return m_localRotation.EulerAngles(); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

  // World pose.
  Vector3 Position() const;
  void SetPosition(const Vector3& p);
  Quaternion Rotation() const;
  void SetRotation(const Quaternion& q);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
  // World scale as the product of local scales up the chain (an approximation: rotation is ignored).
  Vector3 LossyScale() const;

  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  // Rotates so that forward points along dir (zero dir changes nothing).
  void SetForward(const Vector3& dir);

  Matrix4x4 LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;

  // Rotates by Euler angles (degrees) in the given space.
  void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
  void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
  void Translate(const Vector3& translation, Space relativeTo = Space::Self);
  // Points forward at a world position.
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::Up());

  // Hierarchy.
  Transform* Parent() const noexcept { return m_parent; }
  // Reparents (null: to the scene root). With worldPositionStays the world pose is kept.
  // Throws InvalidOperationException when parent is this transform or one of its descendants.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* Root() noexcept;
  int ChildCount() const noexcept { return static_cast<int>(m_children.size()); }
  // Child by sibling index; throws ArgumentOutOfRangeException outside 0..ChildCount()-1.
  Transform* GetChild(int index) const;
  // Finds a descendant by name or "a/b/c" path of child names; null when absent.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const noexcept;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* ancestor) const noexcept;
  // Detaches every child to the scene root, keeping world poses.
  void DetachChildren();

 protected:
  void DestroyNow() override;
  // Hooks for transform subclasses (the UI's RectTransform): after this transform got another parent,
  // and after this transform's children were added, removed or reordered.
  virtual void OnTransformParentChanged() {}
  virtual void OnTransformChildrenChanged() {}

 private:
  friend class GameObject;
  friend class Lifecycle;

  Vector3 m_localPosition = Vector3::Zero();
  Quaternion m_localRotation = Quaternion::Identity();
  Vector3 m_localScale = Vector3::One();
  Transform* m_parent = nullptr;
  std::vector<Ref<Transform>> m_children;
};

}  // namespace engine
