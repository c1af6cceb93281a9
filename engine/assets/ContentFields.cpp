#include "engine/assets/ContentFields.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include <fmt/format.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

Ref<Object> LoadAt(const std::string& key, const std::type_info& type, const std::string& pointer) {
  try {
    return AssetDatabase::LoadForType(key, type);
  } catch (const std::exception& e) {
    throw JsonFieldError(pointer, fmt::format("asset '{}' cannot be loaded: {}", key, e.what()));
  }
}

void SetAsset(const RefField& field, Object* asset, const std::string& key, const std::string& pointer) {
  if (!field.Set(asset)) {
    throw JsonFieldError(pointer, fmt::format("wrong field type: asset '{}' is a {}, the field holds a {}", key,
                                              asset->TypeName(), TypeDisplayName(*field.type)));
  }
}

}  // namespace

std::string TypeDisplayName(const std::type_info& type) {
  const std::string_view registered = TypeRegistry::NameOf(type);
  if (!registered.empty()) return std::string(registered);
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

void ReadContentAssetField(const Json& value, const AssetField& field, const std::string& pointer) {
  if (value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty())) {
    field.key->clear();
    field.asset.Set(nullptr);
    return;
  }
  if (!value.is_string()) {
    throw JsonFieldError(pointer, fmt::format("wrong field type: expected an asset key (string), found {}", value.type_name()));
  }
  const std::string key = value.get<std::string>();
  Ref<Object> asset = LoadAt(key, *field.type, pointer);
  SetAsset(field.asset, asset.Raw(), key, pointer);
  *field.key = key;
}

bool ReadContentAssetRef(const Json& value, const RefField& field, const std::string& pointer) {
  if (!value.is_object() || value.size() != 1 || !value.contains("asset")) return false;
  const Json& key = value["asset"];
  if (!key.is_string()) throw JsonFieldError(JsonPointerAppend(pointer, "asset"), "wrong field type: expected an asset key (string)");
  const std::string k = key.get<std::string>();
  Ref<Object> asset = LoadAt(k, *field.type, pointer);
  SetAsset(field, asset.Raw(), k, pointer);
  return true;
}

Json WriteContentAssetRef(const Object* target) {
  if (!target) return nullptr;
  std::string key = AssetDatabase::KeyOf(target);
  if (key.empty()) return nullptr;
  Json j = Json::object();
  j["asset"] = std::move(key);
  return j;
}

}  // namespace engine
