#pragma once
// MasterDataStore: the one place the game reads its master data from. A plain singleton holding one
// MasterDatabase; the start-up loads it once from the master-data asset, then every reader reaches
// a table through the five static accessors. An accessor used before a load has completed throws
// InvalidOperationException (a clear error instead of a null dereference).

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/CancellationToken.h"
#include "engine/task/Task.h"
#include "game/framework/Singleton.h"
#include "game/masterdata/MasterDatabase.h"

namespace game {

class MasterDataStore : public Singleton<MasterDataStore> {
 public:
  MasterDataStore() = default;

  // Loads the master-data asset of key (MasterDataKeys::AssetKey in the game) through Addressables
  // and builds the database from its bytes. A failed or cancelled load throws and keeps the
  // previous database; the asset handle is released on every path.
  engine::Task<> LoadAsync(std::string key, engine::CancellationToken token = {});
  // As LoadAsync, at once (the asset database's synchronous load).
  void LoadSync(std::string_view key);
  // Builds a database from an image and makes it the store's database. On failure
  // (MasterDataFormatException) the previous database stays.
  void Load(std::span<const std::byte> bytes);
  // The database: null until a load has completed; each later load replaces it.
  const std::shared_ptr<const MasterDatabase>& Database() const noexcept { return m_database; }

  // True when the store holds a database.
  static bool IsLoaded();
  // The tables of the loaded database; each throws engine::InvalidOperationException before a load.
  static const AchievementMasterTable& AchievementTable();
  static const ObjectMasterTable& ObjectTable();
  static const FeatureSwitchMasterTable& FeatureSwitchTable();
  static const VoiceLineMasterTable& VoiceLineTable();
  static const ObjectSetMasterTable& ObjectSetTable();

  // Writes every row of every table to the engine's log (debug tooling).
  void DumpTables() const;
  // The text DumpTables logs for one table.
  template <class TTable>
  static std::string DumpText(const TTable& table);

 private:
  static const MasterDatabase& Loaded(std::string_view accessor);

  std::shared_ptr<const MasterDatabase> m_database;
};

}  // namespace game
