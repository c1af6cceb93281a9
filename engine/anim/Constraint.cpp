/*
 * Blends a transform's world position, scale or rotation from weighted source transforms and an
 * at-rest value. Enabling a constraint registers it with AnimationSystem, and disabling takes it
 * out again. An Evaluate first has SourceWeights fill the constraint's own m_weights buffer, entry
 * i for source i, then adds the weighted sources to the share left for the at-rest value. The
 * offsets and the constraint's Weight are applied last, just before the transform is written.
 */
#include "engine/anim/Constraint.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"

namespace engine {

void ConstraintSource::Reflect(Reflector& r) {
  r.Field("sourceTransform", sourceTransform);
  r.Field("weight", weight);
}

void Constraint::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("m_Weight", m_weight);
  r.Field("m_Active", m_active);
  r.Field("m_Sources", m_sources);
}

void Constraint::OnEnable() { AnimationSystem::Add(this); }
void Constraint::OnDisable() { AnimationSystem::Remove(this); }

// Must run before an index is cast to size_t: a negative one would become huge. With no sources
// every index throws.
void Constraint::CheckIndex(int index) const {
  if (index < 0 || index >= SourceCount()) {
    throw ArgumentOutOfRangeException(fmt::format("no constraint source {} (of {})", index, SourceCount()));
  }
}

int Constraint::AddSource(const ConstraintSource& source) {
  m_sources.push_back(source);
  return SourceCount() - 1;
}

// Returns a copy, so a change to it takes effect only through SetSource.
ConstraintSource Constraint::GetSource(int index) const {
  CheckIndex(index);
  return m_sources[static_cast<size_t>(index)];
}

void Constraint::SetSource(int index, const ConstraintSource& source) {
  CheckIndex(index);
  m_sources[static_cast<size_t>(index)] = source;
}

// Later sources move down by one, so an index AddSource returned for one of them no longer fits.
void Constraint::RemoveSource(int index) {
  CheckIndex(index);
  m_sources.erase(m_sources.begin() + index);
}

// Negative weights count as 0. A missing source keeps its slot at 0, so weights[i] still belongs
// to source i and callers can skip it by its weight.
float Constraint::SourceWeights(std::vector<float>& weights) const {
  weights.assign(m_sources.size(), 0.0f);
  float sum = 0;
  for (size_t i = 0; i < m_sources.size(); ++i) {
    if (!m_sources[i].sourceTransform) continue;
    weights[i] = std::max(0.0f, m_sources[i].weight);
    sum += weights[i];
  }
  // Weights 1 and 3 sum to 4 and become 0.25 and 0.75. A sum of 0.25 is not scaled up: the caller
  // gives the other 0.75 to the at-rest value.
  if (sum > 1) {
    for (float& w : weights) w /= sum;
    sum = 1;
  }
  return sum;
}

void PositionConstraint::Reflect(Reflector& r) {
  Constraint::Reflect(r);
  r.Field("m_TranslationAtRest", m_translationAtRest);
  r.Field("m_TranslationOffset", m_translationOffset);
}

// With the at-rest value at x 0, one source at x 10 of weight 0.5 and an offset of 1, the result
// is 0 + 5 + 1 = 6; a constraint Weight of 0.5 then writes 3.
void PositionConstraint::Evaluate() {
  if (Sources().empty()) return;  // a constraint without sources leaves its transform alone
  const float sum = SourceWeights(m_weights);
  Vector3 result = m_translationAtRest * (1 - sum);
  for (size_t i = 0; i < m_weights.size(); ++i) {
    // The weight test also guards the dereference, as a source whose transform is gone has weight
    // 0.
    if (m_weights[i] > 0) result += Sources()[i].sourceTransform->Position() * m_weights[i];
  }
  result += m_translationOffset;
  GetTransform()->SetPosition(Vector3::Lerp(m_translationAtRest, result, std::clamp(Weight(), 0.0f, 1.0f)));
}

void ScaleConstraint::Reflect(Reflector& r) {
  Constraint::Reflect(r);
  r.Field("m_ScaleAtRest", m_scaleAtRest);
  r.Field("m_ScaleOffset", m_scaleOffset);
}

void ScaleConstraint::Evaluate() {
  if (Sources().empty()) return;  // a constraint without sources leaves its transform alone
  const float sum = SourceWeights(m_weights);
  Vector3 result = m_scaleAtRest * (1 - sum);
  for (size_t i = 0; i < m_weights.size(); ++i) {
    if (m_weights[i] > 0) result += Sources()[i].sourceTransform->LossyScale() * m_weights[i];
  }
  result += m_scaleOffset;
  const Vector3 wanted = Vector3::Lerp(m_scaleAtRest, result, std::clamp(Weight(), 0.0f, 1.0f));
  Transform* t = GetTransform();
  // Only the local scale can be written, so the parent's world scale is divided out: a wanted 3
  // under a parent of 2 gives a local 1.5.
  const Vector3 parent = t->Parent() ? t->Parent()->LossyScale() : Vector3::One();
  // A zero parent scale leaves that axis as it is (no division by zero).
  Vector3 local = t->LocalScale();
  if (parent.x != 0) local.x = wanted.x / parent.x;
  if (parent.y != 0) local.y = wanted.y / parent.y;
  if (parent.z != 0) local.z = wanted.z / parent.z;
  t->SetLocalScale(local);
}

void ParentConstraint::Reflect(Reflector& r) {
  Constraint::Reflect(r);
  r.Field("m_TranslationAtRest", m_translationAtRest);
  r.Field("m_RotationAtRest", m_rotationAtRest);
  r.Field("m_TranslationOffsets", m_translationOffsets);
  r.Field("m_RotationOffsets", m_rotationOffsets);
}

Vector3 ParentConstraint::GetTranslationOffset(int index) const {
  CheckIndex(index);
  return static_cast<size_t>(index) < m_translationOffsets.size() ? m_translationOffsets[static_cast<size_t>(index)]
                                                                  : Vector3::Zero();
}

// The offset list grows only as far as the highest index set, so it may be shorter than the source
// list; readers check its size first.
void ParentConstraint::SetTranslationOffset(int index, const Vector3& offset) {
  CheckIndex(index);
  if (m_translationOffsets.size() <= static_cast<size_t>(index)) m_translationOffsets.resize(static_cast<size_t>(index) + 1);
  m_translationOffsets[static_cast<size_t>(index)] = offset;
}

Vector3 ParentConstraint::GetRotationOffset(int index) const {
  CheckIndex(index);
  return static_cast<size_t>(index) < m_rotationOffsets.size() ? m_rotationOffsets[static_cast<size_t>(index)]
                                                               : Vector3::Zero();
}

void ParentConstraint::SetRotationOffset(int index, const Vector3& euler) {
  CheckIndex(index);
  if (m_rotationOffsets.size() <= static_cast<size_t>(index)) m_rotationOffsets.resize(static_cast<size_t>(index) + 1);
  m_rotationOffsets[static_cast<size_t>(index)] = euler;
}

void ParentConstraint::Evaluate() {
  if (Sources().empty()) return;  // a constraint without sources leaves its transform alone
  const float sum = SourceWeights(m_weights);
  const Quaternion restRotation = Quaternion::Euler(m_rotationAtRest);
  Vector3 position = m_translationAtRest * (1 - sum);
  // Rotations are blended by summing weighted quaternion components, starting from the at-rest
  // share. When the source weights sum to 1 this starts at all zeros, and the first source is
  // taken with its sign unchanged.
  Quaternion rotation(restRotation.x * (1 - sum), restRotation.y * (1 - sum), restRotation.z * (1 - sum),
                      restRotation.w * (1 - sum));
  for (size_t i = 0; i < m_weights.size(); ++i) {
    const float w = m_weights[i];
    if (w <= 0) continue;
    const Transform& src = *Sources()[i].sourceTransform;
    const Quaternion srcRotation = src.Rotation();
    const Vector3 offset = i < m_translationOffsets.size() ? m_translationOffsets[i] : Vector3::Zero();
    const Vector3 euler = i < m_rotationOffsets.size() ? m_rotationOffsets[i] : Vector3::Zero();
    // The offset turns with the source: an unrotated source at (1,0,0) with offset (0,2,0) and
    // weight 0.5 adds (0.5,1,0).
    position += (src.Position() + srcRotation * offset) * w;
    Quaternion q = srcRotation * Quaternion::Euler(euler);
    // Quaternions on opposite hemispheres would cancel: turn each toward the running sum.
    if (Quaternion::Dot(rotation, q) < 0) q = Quaternion(-q.x, -q.y, -q.z, -q.w);
    rotation = Quaternion(rotation.x + q.x * w, rotation.y + q.y * w, rotation.z + q.z * w, rotation.w + q.w * w);
  }
  const float weight = std::clamp(Weight(), 0.0f, 1.0f);
  Transform* t = GetTransform();
  t->SetPosition(Vector3::Lerp(m_translationAtRest, position, weight));
  // The weighted sum is generally not of unit length, so it is normalised before the Slerp.
  t->SetRotation(Quaternion::Slerp(restRotation, Quaternion::Normalize(rotation), weight));
}

}  // namespace engine
