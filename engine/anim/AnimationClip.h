#pragma once
// AnimationClip: float curves that bind a path below the animated object, a component type and a
// property, and events that call named methods. Clip files are JSON under content/:
//   { "length": 1.0,                 (default: the last key's time)
//     "loop": true,                  (default false)
//     "curves": [ { "path": "Lid",   ("" is the animated object itself; "a/b" a descendant)
//                   "type": "MeshRenderer",   (a component type name, "Transform" or "GameObject")
//                   "property": "material._Color.r",
//                   "keys": [[0, 1], [0.5, 0, 0, 0]] } ],   ([time, value] is linear; with tangents
//                                                            [time, value, in, out])
//     "events": [ { "time": 0.5, "function": "OnHit", "string": "", "float": 0, "int": 0 } ] }
// Properties: Transform "m_LocalPosition.x", "m_LocalRotation.w", "m_LocalScale.z"; GameObject
// "m_IsActive"; a behaviour's "m_Enabled"; a renderer's "material.<name>[.r|.g|.b|.a]"; any reflected
// float, colour or vector field of a component by its serialised name ("m_intensity", "m_color.g").

#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/NamedMethods.h"
#include "engine/core/Object.h"

namespace engine {

struct AnimationCurveBinding {
  std::string path;
  std::string type;
  std::string property;
  AnimationCurve curve;
};

struct AnimationEvent {
  float time = 0;
  std::string functionName;
  MethodArguments arguments;
};

class AnimationClip : public Object {
 public:
  std::string_view TypeName() const override { return "AnimationClip"; }

  float Length() const noexcept { return m_length; }
  void SetLength(float length) { m_length = length; }
  bool IsLooping() const noexcept { return m_loop; }
  void SetLooping(bool loop) { m_loop = loop; }
  const std::vector<AnimationCurveBinding>& Curves() const noexcept { return m_curves; }
  // Adds a curve; the length grows to its last key when it was shorter.
  void SetCurve(std::string path, std::string type, std::string property, AnimationCurve curve);
  const std::vector<AnimationEvent>& Events() const noexcept { return m_events; }
  // Adds an event (kept in time order).
  void AddEvent(AnimationEvent event);

 private:
  float m_length = 0;
  bool m_loop = false;
  std::vector<AnimationCurveBinding> m_curves;
  std::vector<AnimationEvent> m_events;
};

}  // namespace engine
