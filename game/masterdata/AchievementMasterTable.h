#pragma once
// AchievementMasterTable: the table of achievements defined by data.

#include <string_view>
#include <utility>

#include "game/masterdata/AchievementMaster.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterTable.h"

namespace game {

class AchievementMasterTable final : public MasterTable<AchievementMaster> {
 public:
  static constexpr std::string_view TypeName = "AchievementMasterTable";
  // Its name in the image header.
  static constexpr std::string_view TableName = MasterDataKeys::AchievementTableName;

  // The table over rows already sorted by key.
  explicit AchievementMasterTable(RowArray rows) : MasterTable(std::move(rows)) {}
};

}  // namespace game
