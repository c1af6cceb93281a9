#pragma once
// MasterTables: which table class holds which row type (TableFor<TRow>), and the sort every builder
// applies before it makes a table: ascending key order, stable among equal keys.

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/masterdata/AchievementMasterTable.h"
#include "game/masterdata/FeatureSwitchMasterTable.h"
#include "game/masterdata/ObjectMasterTable.h"
#include "game/masterdata/ObjectSetMasterTable.h"
#include "game/masterdata/VoiceLineMasterTable.h"

namespace game {

template <class TRow>
struct TableFor;
template <>
struct TableFor<AchievementMaster> {
  using Type = AchievementMasterTable;
};
template <>
struct TableFor<ObjectMaster> {
  using Type = ObjectMasterTable;
};
template <>
struct TableFor<FeatureSwitchMaster> {
  using Type = FeatureSwitchMasterTable;
};
template <>
struct TableFor<VoiceLineMaster> {
  using Type = VoiceLineMasterTable;
};
template <>
struct TableFor<ObjectSetMaster> {
  using Type = ObjectSetMasterTable;
};
template <class TRow>
using TableFor_t = typename TableFor<TRow>::Type;

// rows sorted by key with the table's comparer; a null row throws ArgumentNullException.
template <MasterRow TRow>
std::vector<std::shared_ptr<const TRow>> SortedByKey(std::vector<std::shared_ptr<const TRow>> rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i]) throw engine::ArgumentNullException(fmt::format("{} row {} is null", TRow::TypeName, i));
  }
  using Probe = typename MasterTable<TRow>::Probe;
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return CompareKeys(Probe(TRow::PrimaryKey(*a)), Probe(TRow::PrimaryKey(*b))) < 0;
  });
  return rows;
}

// Shared copies of row values.
template <MasterRow TRow>
std::vector<std::shared_ptr<const TRow>> ShareRows(const std::vector<TRow>& rows) {
  std::vector<std::shared_ptr<const TRow>> shared;
  shared.reserve(rows.size());
  for (const TRow& row : rows) shared.push_back(std::make_shared<const TRow>(row));
  return shared;
}

}  // namespace game
