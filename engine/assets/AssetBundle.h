#pragma once
// AssetBundle: a zip archive of content files, read through a seekable Stream, with its own
// catalog.json ({"keys": {"<key>": "<entry path>"}}, the format of a content root's catalogue).
// While a bundle is loaded its keys resolve in the asset database to its entries, and loaders read
// those entries through AssetDatabase::ReadContentFile; a bundle's keys resolve nowhere else.
//
// LoadFromStreamAsync reads the archive's directory and its catalogue on a later frame (never in
// the calling one); entries are read from the stream on demand and never written to disk, so the
// stream stays open (held by the bundle) until Unload. The operation fails with a ContentException
// naming the bundle when the stream holds no zip archive, the catalogue is missing or malformed,
// names an entry the archive lacks, or holds a key that is invalid or held by another loaded bundle.
// An entry or catalogue whose declared size exceeds its limit is refused before it is read.
// Unload(true) also destroys every asset loaded from the bundle. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Addressables.h"
#include "engine/assets/Stream.h"
#include "engine/core/Object.h"

namespace engine {

class AssetBundle final : public Object {
 public:
  // The largest entry a bundle reads (declared uncompressed size), and the largest catalogue.
  static constexpr uint64_t MaxEntrySize = 256ull << 20;
  static constexpr uint64_t MaxCatalogueSize = 1ull << 20;

  // Loads a bundle from stream (seekable and readable); name names it in errors and in the paths
  // its entries have for loaders. crc and readBufferSize are accepted for the engine's signature
  // and unused (entries carry their own CRC, checked as they are read).
  static AsyncOperationHandle<AssetBundle> LoadFromStreamAsync(std::shared_ptr<Stream> stream, std::string name,
                                                               uint32_t crc = 0, uint32_t readBufferSize = 0);

  ~AssetBundle() override;
  std::string_view TypeName() const override { return "AssetBundle"; }

  // The keys it holds, sorted.
  std::vector<std::string> GetAllAssetNames() const;
  bool Contains(std::string_view key) const;
  // The bytes of an entry by its path in the archive; throws ContentException naming it.
  std::string ReadEntry(std::string_view entry) const;
  // The path loaders see for an entry: <name>/<entry>.
  std::string EntryPath(std::string_view entry) const;
  // Closes the bundle: its keys stop resolving; with unloadAllLoadedObjects, every asset loaded from
  // it is destroyed. Unloading twice does nothing.
  void Unload(bool unloadAllLoadedObjects);
  bool IsLoaded() const noexcept { return m_archive != nullptr; }
  // The key to entry map of its catalogue.
  const std::map<std::string, std::string>& Entries() const noexcept { return m_entries; }

  struct Archive;

 private:
  AssetBundle() = default;
  void Open(std::shared_ptr<Stream> stream, std::string name);

  std::unique_ptr<Archive> m_archive;
  std::map<std::string, std::string> m_entries;
  bool m_mounted = false;
};

}  // namespace engine
