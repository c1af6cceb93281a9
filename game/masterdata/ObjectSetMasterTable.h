#pragma once
// ObjectSetMasterTable: the table of object sets, keyed by a 32-bit integer.

#include <string_view>
#include <utility>

#include "game/masterdata/ObjectSetMaster.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterTable.h"

namespace game {

class ObjectSetMasterTable final : public MasterTable<ObjectSetMaster> {
 public:
  static constexpr std::string_view TypeName = "ObjectSetMasterTable";
  // Its name in the image header.
  static constexpr std::string_view TableName = MasterDataKeys::ObjectSetTableName;

  // The table over rows already sorted by key.
  explicit ObjectSetMasterTable(RowArray rows) : MasterTable(std::move(rows)) {}
};

}  // namespace game
