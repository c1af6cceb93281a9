#pragma once
// Engine-internal: how content files (scenes, prefabs, data assets) write and read references to
// assets: an AssetRef field is the key string (null or "" for none); a Ref field to an asset is
// {"asset": "<key>"}. The asset is loaded while the file is read, so a missing or mistyped asset
// fails the file.

#include <string>
#include <typeinfo>

#include "engine/assets/JsonFields.h"

namespace engine {

// Reads an AssetRef field: sets its key and its resolved asset. Throws JsonFieldError at pointer.
void ReadContentAssetField(const Json& value, const AssetField& field, const std::string& pointer);
// Reads {"asset": key} into a Ref field; false when value is not of that form.
bool ReadContentAssetRef(const Json& value, const RefField& field, const std::string& pointer);
// {"asset": key} for a Ref field that points to a loaded asset, or null when it points to none.
Json WriteContentAssetRef(const Object* target);
// The registered name of a type, else its demangled C++ name.
std::string TypeDisplayName(const std::type_info& type);

}  // namespace engine
