#pragma once
// VoiceLineMasterTable: the table of spoken lines.

#include <string_view>
#include <utility>

#include "game/masterdata/VoiceLineMaster.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterTable.h"

namespace game {

class VoiceLineMasterTable final : public MasterTable<VoiceLineMaster> {
 public:
  static constexpr std::string_view TypeName = "VoiceLineMasterTable";
  // Its name in the image header.
  static constexpr std::string_view TableName = MasterDataKeys::VoiceLineTableName;

  // The table over rows already sorted by key.
  explicit VoiceLineMasterTable(RowArray rows) : MasterTable(std::move(rows)) {}
};

}  // namespace game
