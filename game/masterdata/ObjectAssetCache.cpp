/*
 * Preloads the sprites and prefabs of enabled objects and serves them by object ID. LoadAsync
 * builds two key lists in row order, starts both batches, awaits them and pairs the results with
 * the rows by index. At then looks entries up, throwing for an ID that has none.
 */
#include "game/masterdata/ObjectAssetCache.h"

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "game/masterdata/MasterDataStore.h"

namespace game {

engine::Task<> ObjectAssetCache::LoadAsync() {
  // These raw pointers are used again after the awaits, so the table's rows must outlive the whole
  // load.
  std::vector<const ObjectMaster*> rows;
  for (const ObjectMaster& row : MasterDataStore::ObjectTable().All()) {
    if (row.enable()) rows.push_back(&row);
  }
  std::vector<std::string> spriteKeys;
  std::vector<std::string> prefabKeys;
  for (const ObjectMaster* row : rows) {
    spriteKeys.push_back(row->spriteKey().ToString());
    prefabKeys.push_back(row->prefabKey().ToString());
  }
  m_spriteBatch = engine::Addressables::LoadAssetsAsync<engine::Sprite>(spriteKeys, {}, engine::MergeMode::Union);
  m_prefabBatch = engine::Addressables::LoadAssetsAsync<engine::GameObject>(prefabKeys, {}, engine::MergeMode::Union);
  try {
    const std::vector<engine::Ref<engine::GameObject>> prefabs = co_await m_prefabBatch.ToTask();
    const std::vector<engine::Ref<engine::Sprite>> sprites = co_await m_spriteBatch.ToTask();
    // Pairing is by index, so the counts must agree first: 3 rows with 3 prefabs but 2 sprites
    // throw before any entry is stored.
    if (prefabs.size() != rows.size() || sprites.size() != rows.size()) {
      throw engine::InvalidOperationException(fmt::format("ObjectAssetCache: {} objects, but {} prefabs and {} sprites loaded",
                                                          rows.size(), prefabs.size(), sprites.size()));
    }
    for (size_t i = 0; i < rows.size(); ++i) {
      m_assets.insert_or_assign(rows[i]->ID().ToString(), ObjectAssets(sprites[i], prefabs[i]));
    }
  } catch (const engine::OperationCanceledException& e) {
    // Cancellation ends the preload quietly; the entries added so far stay.
    engine::Log::Info(e.what());
    Release();
    co_return;
  } catch (...) {
    // A failed preload lets go of its batches too, so nothing stays counted for a load that failed.
    Release();
    throw;
  }
  Release();
  m_isLoaded = true;
}

void ObjectAssetCache::Release() {
  if (m_prefabBatch.IsValid()) m_prefabBatch.Release();
  if (m_spriteBatch.IsValid()) m_spriteBatch.Release();
}

// The lookup builds no std::string, because the map's hash and comparer are transparent. The
// returned reference survives later insertions, even a rehash.
const ObjectAssets& ObjectAssetCache::At(std::string_view id) const {
  const auto it = m_assets.find(id);
  if (it == m_assets.end()) {
    throw engine::ArgumentException(fmt::format("ObjectAssetCache: no assets for object '{}' (disabled, unknown or not loaded yet)", id));
  }
  return it->second;
}

}  // namespace game
