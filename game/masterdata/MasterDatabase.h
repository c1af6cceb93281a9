#pragma once
// MasterDatabase: the in-memory database of the five master tables, in database order:
// achievements, objects, feature switches, voice lines, object sets. Built from an image (the
// master-data asset's bytes) or from five tables (the builders). Immutable; tables are shared, so a
// database made by MasterImmutableBuilder shares every untouched table with its source.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "game/masterdata/AchievementMasterTable.h"
#include "game/masterdata/DatabaseMeta.h"
#include "game/masterdata/FeatureSwitchMasterTable.h"
#include "game/masterdata/ObjectMasterTable.h"
#include "game/masterdata/ObjectSetMasterTable.h"
#include "game/masterdata/ValidationReport.h"
#include "game/masterdata/VoiceLineMasterTable.h"

namespace game {

class MasterDatabaseBuilder;
class MasterImmutableBuilder;

class MasterDatabase {
 public:
  template <class T>
  using Shared = std::shared_ptr<const T>;
  // One table of any of the five types, as GetTable finds it.
  using TableRef = std::variant<const AchievementMasterTable*, const ObjectMasterTable*, const FeatureSwitchMasterTable*,
                                const VoiceLineMasterTable*, const ObjectSetMasterTable*>;

  // A database over five tables, in database order (none may be null).
  MasterDatabase(Shared<AchievementMasterTable> achievements, Shared<ObjectMasterTable> objects,
                 Shared<FeatureSwitchMasterTable> featureSwitches, Shared<VoiceLineMasterTable> voiceLines,
                 Shared<ObjectSetMasterTable> objectSets);
  // A database read from an image. A table absent from the header is empty. Texts are interned.
  // maxDegreeOfParallelism above 1 reads the tables on worker threads (below 1 counts as 1).
  // Throws MasterDataFormatException for an image it cannot read.
  explicit MasterDatabase(std::span<const std::byte> image, int maxDegreeOfParallelism = 1);

  const AchievementMasterTable& AchievementTable() const noexcept { return *m_achievements; }
  const ObjectMasterTable& ObjectTable() const noexcept { return *m_objects; }
  const FeatureSwitchMasterTable& FeatureSwitchTable() const noexcept { return *m_featureSwitches; }
  const VoiceLineMasterTable& VoiceLineTable() const noexcept { return *m_voiceLines; }
  const ObjectSetMasterTable& ObjectSetTable() const noexcept { return *m_objectSets; }
  // The shared table objects (for readers that keep a table, and for the builders).
  const Shared<AchievementMasterTable>& AchievementTablePtr() const noexcept { return m_achievements; }
  const Shared<ObjectMasterTable>& ObjectTablePtr() const noexcept { return m_objects; }
  const Shared<FeatureSwitchMasterTable>& FeatureSwitchTablePtr() const noexcept { return m_featureSwitches; }
  const Shared<VoiceLineMasterTable>& VoiceLineTablePtr() const noexcept { return m_voiceLines; }
  const Shared<ObjectSetMasterTable>& ObjectSetTablePtr() const noexcept { return m_objectSets; }

  // The table with exactly that name (ordinal, case-sensitive), or nullopt.
  std::optional<TableRef> GetTable(std::string_view tableName) const noexcept;
  // The description of the five tables; built once, the same object on every call.
  static const DatabaseMeta& GetMetaDatabase();

  // Repeated keys of every table, in database order. Never throws on bad data.
  ValidationReport Validate() const;
  // A builder that derives new databases from this one.
  MasterImmutableBuilder ToImmutableBuilder() const;
  // A new image builder holding every table's rows (appended in database order).
  MasterDatabaseBuilder ToDatabaseBuilder() const;

 private:
  Shared<AchievementMasterTable> m_achievements;
  Shared<ObjectMasterTable> m_objects;
  Shared<FeatureSwitchMasterTable> m_featureSwitches;
  Shared<VoiceLineMasterTable> m_voiceLines;
  Shared<ObjectSetMasterTable> m_objectSets;
};

}  // namespace game
