#pragma once
// ObjectAssetCache: the sprite and prefab of every enabled object, loaded once at start-up in two
// batches (both started before either is awaited) and kept by object `ID`, so no screen or play
// waits for an object's assets. The assets stay usable after the batch handles are released: the
// cache keeps references, and the asset system never destroys an asset while play runs.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Addressables.h"
#include "engine/task/Task.h"
#include "game/framework/Singleton.h"
#include "game/masterdata/ObjectAssets.h"

namespace game {

class ObjectAssetCache : public Singleton<ObjectAssetCache> {
 public:
  struct IdHash {
    using is_transparent = void;
    size_t operator()(std::string_view id) const noexcept { return std::hash<std::string_view>{}(id); }
  };
  using AssetMap = std::unordered_map<std::string, ObjectAssets, IdHash, std::equal_to<>>;

  ObjectAssetCache() = default;

  // Loads the sprites and prefabs of the enabled rows of MasterDataStore::ObjectTable (key order),
  // fills Assets, releases both batches and sets IsLoaded. A failed batch fails the task (IsLoaded
  // stays false); a cancellation is logged and ends it normally with IsLoaded false.
  engine::Task<> LoadAsync();
  // Releases the prefab batch handle, then the sprite batch handle (those still held).
  void Release();

  // Object ID to its assets.
  const AssetMap& Assets() const noexcept { return m_assets; }
  // The assets of one object; throws engine::ArgumentException for an ID without assets (a
  // disabled or unknown object).
  const ObjectAssets& At(std::string_view id) const;
  // True once LoadAsync has filled Assets and released both batches.
  bool IsLoaded() const noexcept { return m_isLoaded; }

 private:
  AssetMap m_assets;
  engine::AsyncOperationHandle<std::vector<engine::Ref<engine::Sprite>>> m_spriteBatch;
  engine::AsyncOperationHandle<std::vector<engine::Ref<engine::GameObject>>> m_prefabBatch;
  bool m_isLoaded = false;
};

}  // namespace game
