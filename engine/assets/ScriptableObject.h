#pragma once
// ScriptableObject: the base of data assets (tuning and other authored data). A data asset file is
//   { "type": "GameParameterAsset", "fields": { "m_throwForce": 2.5, ... } }
// naming a type registered with ENGINE_ASSET; its fields are read through Reflect like a component's.
// The asset's name is its file name without extension.

#include "engine/core/Object.h"

namespace engine {

class ScriptableObject : public Object {
 protected:
  ScriptableObject() = default;
};

}  // namespace engine
