#pragma once
// Constraints: a transform follows weighted source transforms, evaluated after the animators and
// timelines of every frame while the constraint is enabled and active (ConstraintActive).
// The blend is the same for all: source weights are summed (a sum above 1 is normalised to 1), the
// rest of 1 goes to the at-rest value, the offset is added, and the constraint's Weight blends from
// the at-rest value to that result. Sources whose transform is gone take no part; a constraint with no
// source at all leaves its transform alone (an object let go by its holder moves freely).
//   PositionConstraint: world position.
//   ScaleConstraint: world (lossy) scale, written through the local scale.
//   ParentConstraint: world position and rotation, each source's offsets taken in its own space.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {

class Reflector;
class Transform;

struct ConstraintSource {
  Ref<Transform> sourceTransform;
  float weight = 1;
  void Reflect(Reflector& r);
};

class Constraint : public Behaviour {
 public:
  void Reflect(Reflector& r) override;

  float Weight() const noexcept { return m_weight; }
  void SetWeight(float weight) { m_weight = weight; }
  bool ConstraintActive() const noexcept { return m_active; }
  void SetConstraintActive(bool active) { m_active = active; }

  int SourceCount() const noexcept { return static_cast<int>(m_sources.size()); }
  // Returns the new source's index.
  int AddSource(const ConstraintSource& source);
  // Throw ArgumentOutOfRangeException for an index outside 0..SourceCount()-1.
  ConstraintSource GetSource(int index) const;
  void SetSource(int index, const ConstraintSource& source);
  void RemoveSource(int index);
  const std::vector<ConstraintSource>& Sources() const noexcept { return m_sources; }

  // Applies the constraint now (the frame does this).
  virtual void Evaluate() = 0;

 protected:
  Constraint() = default;
  void OnEnable() override;
  void OnDisable() override;
  // The weight of each live source after normalisation (0 for a missing one) and their sum.
  float SourceWeights(std::vector<float>& weights) const;
  void CheckIndex(int index) const;

 private:
  float m_weight = 1;
  bool m_active = true;
  std::vector<ConstraintSource> m_sources;
};

class PositionConstraint : public Constraint {
 public:
  std::string_view TypeName() const override { return "PositionConstraint"; }
  void Reflect(Reflector& r) override;
  const Vector3& TranslationAtRest() const noexcept { return m_translationAtRest; }
  void SetTranslationAtRest(const Vector3& v) { m_translationAtRest = v; }
  const Vector3& TranslationOffset() const noexcept { return m_translationOffset; }
  void SetTranslationOffset(const Vector3& v) { m_translationOffset = v; }
  void Evaluate() override;

 private:
  Vector3 m_translationAtRest = Vector3::Zero();
  Vector3 m_translationOffset = Vector3::Zero();
  std::vector<float> m_weights;
};

class ScaleConstraint : public Constraint {
 public:
  std::string_view TypeName() const override { return "ScaleConstraint"; }
  void Reflect(Reflector& r) override;
  const Vector3& ScaleAtRest() const noexcept { return m_scaleAtRest; }
  void SetScaleAtRest(const Vector3& v) { m_scaleAtRest = v; }
  const Vector3& ScaleOffset() const noexcept { return m_scaleOffset; }
  void SetScaleOffset(const Vector3& v) { m_scaleOffset = v; }
  void Evaluate() override;

 private:
  Vector3 m_scaleAtRest = Vector3::One();
  Vector3 m_scaleOffset = Vector3::Zero();
  std::vector<float> m_weights;
};

class ParentConstraint : public Constraint {
 public:
  std::string_view TypeName() const override { return "ParentConstraint"; }
  void Reflect(Reflector& r) override;
  const Vector3& TranslationAtRest() const noexcept { return m_translationAtRest; }
  void SetTranslationAtRest(const Vector3& v) { m_translationAtRest = v; }
  const Vector3& RotationAtRest() const noexcept { return m_rotationAtRest; }
  void SetRotationAtRest(const Vector3& euler) { m_rotationAtRest = euler; }
  // Per source (by index; a missing one is zero): translation in the source's space, rotation as
  // Euler angles after the source's rotation.
  Vector3 GetTranslationOffset(int index) const;
  void SetTranslationOffset(int index, const Vector3& offset);
  Vector3 GetRotationOffset(int index) const;
  void SetRotationOffset(int index, const Vector3& euler);
  void Evaluate() override;

 private:
  Vector3 m_translationAtRest = Vector3::Zero();
  Vector3 m_rotationAtRest = Vector3::Zero();
  std::vector<Vector3> m_translationOffsets;
  std::vector<Vector3> m_rotationOffsets;
  std::vector<float> m_weights;
};

}  // namespace engine
