#pragma once
// AssetRef<T>: a serialised reference to an asset by its key ("prefabs/ball", "tuning/game").
// The key is what files store; the asset itself is filled in by whoever resolves keys (the scene
// and prefab loader resolves every asset field before the lifecycle runs; plain-data JSON keeps
// the key only).

#include <string>
#include <utility>

#include "engine/core/Ref.h"

namespace engine {

namespace detail {
template <class T>
struct AssetRefAccess;
}

template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  explicit AssetRef(std::string key) : m_key(std::move(key)) {}

  // The asset key; empty means no asset.
  const std::string& Key() const noexcept { return m_key; }
  // Sets the key and forgets a resolved asset of another key.
  void SetKey(std::string key) {
    if (key != m_key) m_asset = nullptr;
    m_key = std::move(key);
  }
  // True when a key is set.
  bool HasKey() const noexcept { return !m_key.empty(); }

  // The resolved asset, or null when unresolved (or destroyed).
  T* Asset() const noexcept { return m_asset.Get(); }
  void SetAsset(Ref<T> asset) { m_asset = std::move(asset); }

  friend bool operator==(const AssetRef& a, const AssetRef& b) noexcept { return a.m_key == b.m_key; }

 private:
  friend struct detail::AssetRefAccess<T>;  // reflection reaches the key and the resolved asset
  std::string m_key;
  Ref<T> m_asset;
};

}  // namespace engine
