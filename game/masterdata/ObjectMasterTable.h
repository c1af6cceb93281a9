#pragma once
// ObjectMasterTable: the table of collectable objects, addressed by key and by row index (the saved lineup stores row indexes).

#include <string_view>
#include <utility>

#include "game/masterdata/ObjectMaster.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterTable.h"

namespace game {

class ObjectMasterTable final : public MasterTable<ObjectMaster> {
 public:
  static constexpr std::string_view TypeName = "ObjectMasterTable";
  // Its name in the image header.
  static constexpr std::string_view TableName = MasterDataKeys::ObjectTableName;

  // The table over rows already sorted by key.
  explicit ObjectMasterTable(RowArray rows) : MasterTable(std::move(rows)) {}
};

}  // namespace game
