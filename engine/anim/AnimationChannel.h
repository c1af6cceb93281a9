#pragma once
// AnimationChannel: one animated float bound to an object below an animated root, resolved from a
// clip curve's path, component type and property (AnimationClip.h lists the property forms).
// Plain reflected fields are written in place; everything else goes through its setter.

#include <string>
#include <string_view>

#include "engine/core/AnimatedProperties.h"
#include "engine/core/Ref.h"

namespace engine {

class Object;
class Transform;

class AnimationChannel {
 public:
  // Resolves the binding below root; false (with a reason in error) when the path, the component
  // or the property does not exist.
  static bool Resolve(Transform& root, const std::string& path, const std::string& type, const std::string& property,
                      AnimationChannel& out, std::string& error);

  float Get() const;
  void Set(float value) const;
  // The transform whose rotation this channel writes (normalised after a frame's writes), or null.
  Transform* RotationOwner() const noexcept { return m_rotationOwner; }
  // True while the bound object lives.
  bool IsAlive() const noexcept { return static_cast<bool>(m_owner); }
  // True when both bind the same value.
  bool SameTarget(const AnimationChannel& other) const noexcept;

 private:
  enum class Kind { Float, Bool, Active, Enabled, Custom };
  Kind m_kind = Kind::Float;
  Ref<Object> m_owner;
  void* m_data = nullptr;
  std::string m_property;
  AnimatedFloat m_custom;
  Transform* m_rotationOwner = nullptr;
};

}  // namespace engine
