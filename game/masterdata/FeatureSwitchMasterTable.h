#pragma once
// FeatureSwitchMasterTable: the table of feature switches.

#include <string_view>
#include <utility>

#include "game/masterdata/FeatureSwitchMaster.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterTable.h"

namespace game {

class FeatureSwitchMasterTable final : public MasterTable<FeatureSwitchMaster> {
 public:
  static constexpr std::string_view TypeName = "FeatureSwitchMasterTable";
  // Its name in the image header.
  static constexpr std::string_view TableName = MasterDataKeys::FeatureSwitchTableName;

  // The table over rows already sorted by key.
  explicit FeatureSwitchMasterTable(RowArray rows) : MasterTable(std::move(rows)) {}
};

}  // namespace game
