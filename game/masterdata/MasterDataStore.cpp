/*
 * Turns the bytes of a master-data asset into a MasterDatabase and hands out its tables. Both
 * asset loads end in Load, which builds the whole database before replacing m_database, so a throw
 * before that point keeps the previous one. The static accessors go through Loaded, which checks
 * the singleton's pointer first. The references they return belong to the current database, so a
 * reader that keeps a table across a later load must hold a shared pointer to it or to the
 * database.
 */
#include "game/masterdata/MasterDataStore.h"

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/assets/Addressables.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"

namespace game {
namespace {

// Text is quoted and none prints as a bare null, so a missing text and an empty one stay distinct
// in the dump. Without its own branch a bool would reach std::to_string and print 1 or 0.
template <class T>
std::string ValueText(const T& value) {
  if constexpr (std::is_same_v<T, InternedString>) {
    return value.HasValue() ? fmt::format("\"{}\"", value.View()) : std::string("null");
  } else if constexpr (std::is_same_v<T, bool>) {
    return value ? "true" : "false";
  } else {
    return std::to_string(value);
  }
}


// Releases a load handle when the load ends, however it ends.
template <class T>
class HandleRelease {
 public:
  explicit HandleRelease(const engine::AsyncOperationHandle<T>& handle) : m_handle(handle) {}
  ~HandleRelease() {
    if (m_handle.IsValid()) m_handle.Release();
  }
  HandleRelease(const HandleRelease&) = delete;
  HandleRelease& operator=(const HandleRelease&) = delete;

 private:
  engine::AsyncOperationHandle<T> m_handle;
};

// The span only views the asset's bytes, so it may be used only while the asset is still held.
std::span<const std::byte> BytesOf(const engine::TextAsset& asset) {
  return std::as_bytes(asset.Bytes());
}

}  // namespace


engine::Task<> MasterDataStore::LoadAsync(std::string key, engine::CancellationToken token) {
  const engine::AsyncOperationHandle<engine::TextAsset> handle = engine::Addressables::LoadAssetAsync<engine::TextAsset>(key);
  // Stands before the co_await so that a failed or cancelled wait, a null asset and a throwing
  // Load all release the handle.
  const HandleRelease<engine::TextAsset> release(handle);
  engine::TextAsset* asset = co_await handle.ToTask(token);
  if (!asset) throw engine::InvalidOperationException(fmt::format("MasterDataStore: the asset '{}' loaded as nothing", key));
  Load(BytesOf(*asset));
}

void MasterDataStore::LoadSync(std::string_view key) {
  const engine::Ref<engine::TextAsset> asset = engine::AssetDatabase::Acquire<engine::TextAsset>(key);
  struct Release {
    std::string_view key;
    // Runs when LoadSync leaves, after Load has returned or thrown; a throwing Acquire never gets
    // this far, so nothing is released for it.
    ~Release() { engine::AssetDatabase::ReleaseAsset<engine::TextAsset>(key); }
  } release{key};
  Load(BytesOf(*asset));
}

void MasterDataStore::Load(std::span<const std::byte> bytes) {
  auto database = std::make_shared<const MasterDatabase>(bytes, 1);
  m_database = std::move(database);
}

bool MasterDataStore::IsLoaded() { return Instance().m_database != nullptr; }

const MasterDatabase& MasterDataStore::Loaded(std::string_view accessor) {
  const MasterDataStore& store = Instance();
  if (!store.m_database) {
    throw engine::InvalidOperationException(
        fmt::format("MasterDataStore::{}: the master data is not loaded (read before MasterDataStore::LoadAsync completed)", accessor));
  }
  return *store.m_database;
}

const AchievementMasterTable& MasterDataStore::AchievementTable() { return Loaded("AchievementTable").AchievementTable(); }
const ObjectMasterTable& MasterDataStore::ObjectTable() { return Loaded("ObjectTable").ObjectTable(); }
const FeatureSwitchMasterTable& MasterDataStore::FeatureSwitchTable() { return Loaded("FeatureSwitchTable").FeatureSwitchTable(); }
const VoiceLineMasterTable& MasterDataStore::VoiceLineTable() { return Loaded("VoiceLineTable").VoiceLineTable(); }
const ObjectSetMasterTable& MasterDataStore::ObjectSetTable() { return Loaded("ObjectSetTable").ObjectSetTable(); }

template <class TTable>
std::string MasterDataStore::DumpText(const TTable& table) {
  using Row = typename TTable::RowType;
  std::string text = "[\n";
  for (const Row& row : table.All()) {
    std::string entries;
    // The fold visits the members in tuple order and puts a comma only before entries that follow
    // another. A switch row with id a, no name and the flag set gives: ID: "a", name: null,
    // enable: true.
    std::apply(
        [&](const auto&... member) {
          ((entries += (entries.empty() ? "" : ", ") + std::string(member.name) + ": " + ValueText(row.*(member.field))), ...);
        },
        Row::Members());
    text += fmt::format("  {{{}}} {}\n", TTable::KeyText(typename TTable::Probe(Row::PrimaryKey(row))), entries);
  }
  return text + "]";
}

void MasterDataStore::DumpTables() const {
  if (!m_database) {
    engine::Log::Info("MasterDataStore: nothing to dump, the master data is not loaded");
    return;
  }
  const auto dump = [](std::string_view name, const std::string& text) {
    engine::Log::Info(fmt::format("{} rows:", name));
    engine::Log::Info(text);
  };
  dump("AchievementTable", DumpText(m_database->AchievementTable()));
  dump("ObjectTable", DumpText(m_database->ObjectTable()));
  dump("FeatureSwitchTable", DumpText(m_database->FeatureSwitchTable()));
  dump("VoiceLineTable", DumpText(m_database->VoiceLineTable()));
  dump("ObjectSetTable", DumpText(m_database->ObjectSetTable()));
}

}  // namespace game
