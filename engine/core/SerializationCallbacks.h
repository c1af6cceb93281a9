#pragma once
// The original engine's serialisation callbacks. A serialisable class (a component, a data asset or
// a plain struct reached through Reflect) that implements them is told before it is written
// (scene saving, cloning, JSON) and after it was read (scene loading, cloning, JSON). Plain structs
// may also just declare the two methods; reflection finds them either way.

namespace engine {

class ISerializationCallbackReceiver {
 public:
  virtual ~ISerializationCallbackReceiver() = default;
  // Runs before the object's fields are written.
  virtual void OnBeforeSerialize() = 0;
  // Runs after the object's fields were read.
  virtual void OnAfterDeserialize() = 0;
};

}  // namespace engine
