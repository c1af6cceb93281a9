#pragma once
// ResourceLocation: where Addressables finds a provided resource (an asset bundle), as the build
// catalogue describes it.

#include <string>
#include <vector>

namespace engine {

struct ResourceLocation {
  std::string PrimaryKey;         // the bundle's name ("environment")
  std::string InternalId;         // the bundle file's path
  std::string ProviderId;         // the name of the resource provider that opens it
  std::string Url;                // where to download the file from when it is absent ("" for nowhere)
  std::string Hash;               // the SHA-256 of the file, lower-case hex ("" when unknown)
  std::vector<std::string> Keys;  // the asset keys the bundle holds
};

}  // namespace engine
