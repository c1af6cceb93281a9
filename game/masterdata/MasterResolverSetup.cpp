/*
 * Turns a row type known only at run time into a table name, by scanning the database's table
 * descriptions, or into a typed builder Append, by trying the row types in turn until one matches.
 */
#include "game/masterdata/MasterResolverSetup.h"

#include <memory>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/masterdata/MasterDatabase.h"
#include "game/masterdata/MasterDatabaseBuilder.h"

namespace game {
namespace {

// Returns false only for a different row type, so the caller can try the next; a matching type
// with the wrong container throws instead.
template <MasterRow TRow>
bool TryAppend(MasterDatabaseBuilder& builder, const std::any& rows, std::type_index rowType) {
  if (rowType != std::type_index(typeid(TRow))) return false;
  // The pointer form of any_cast yields null on a mismatch instead of throwing, and needs the
  // exact type: a vector of shared_ptr to non-const rows matches neither branch.
  if (const auto* values = std::any_cast<std::vector<TRow>>(&rows)) {
    builder.Append<TRow>(*values);
  } else if (const auto* shared = std::any_cast<std::vector<std::shared_ptr<const TRow>>>(&rows)) {
    builder.Append<TRow>(*shared);
  } else {
    throw engine::InvalidCastException(fmt::format("AppendByType: the rows are not rows of {}", TRow::TypeName));
  }
  return true;
}

}  // namespace

std::optional<std::string_view> MasterResolverSetup::GetTableName(std::type_index rowType) {
  for (const TableMeta& table : MasterDatabase::GetMetaDatabase().Tables()) {
    if (table.rowType == rowType) return table.tableName;
  }
  return std::nullopt;
}

MasterDatabaseBuilder& MasterResolverSetup::AppendByType(MasterDatabaseBuilder& builder, const std::any& rows,
                                                         std::type_index rowType) {
  const bool appended = TryAppend<AchievementMaster>(builder, rows, rowType) || TryAppend<ObjectMaster>(builder, rows, rowType) ||
                        TryAppend<FeatureSwitchMaster>(builder, rows, rowType) ||
                        TryAppend<VoiceLineMaster>(builder, rows, rowType) || TryAppend<ObjectSetMaster>(builder, rows, rowType);
  if (!appended) throw engine::EngineException(fmt::format("AppendByType: no Append for the type {}", rowType.name()));
  return builder;
}

}  // namespace game
