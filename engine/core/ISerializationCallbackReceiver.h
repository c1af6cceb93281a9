#pragma once
// Implemented by serialisable objects that mirror unserialisable state (dictionaries) into plain
// fields: OnBeforeSerialize runs before the object is written, OnAfterDeserialize after it was read.

namespace engine {

class ISerializationCallbackReceiver {
 public:
  virtual ~ISerializationCallbackReceiver() = default;
  virtual void OnBeforeSerialize() = 0;
  virtual void OnAfterDeserialize() = 0;
};

}  // namespace engine
