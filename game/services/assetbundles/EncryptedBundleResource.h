#pragma once
// The encrypted asset-bundle provider's password hook: a settable function that returns the text a
// bundle's key is derived from; the provider reads it whenever it opens an encrypted bundle.
// (The provider itself comes with the asset-bundle service; this is the hook its users set.)

#include <functional>
#include <string>

namespace game {

class EncryptedBundleResource {
 public:
  using PasswordSource = std::function<std::string()>;
  // Null until someone installs a source.
  static PasswordSource PasswordProvider;
};

}  // namespace game
