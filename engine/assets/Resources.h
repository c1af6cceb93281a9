#pragma once
// Resources: synchronous loading of the assets under content/Resources/ by their path there
// ("BuildInfo" is content/Resources/BuildInfo.txt).

#include <string>
#include <string_view>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetErrors.h"

namespace engine {

class Resources {
 public:
  // The asset at path as T, or null when no file has that path. A file that exists but cannot be
  // read as T throws (ContentException, InvalidCastException).
  template <class T>
  static Ref<T> Load(std::string_view path) {
    const std::string key = KeyOf(path);
    if (!AssetDatabase::Exists(key)) return nullptr;
    return AssetDatabase::Load<T>(key);
  }
  // The asset key of a resources path.
  static std::string KeyOf(std::string_view path) { return "Resources/" + std::string(path); }
};

}  // namespace engine
