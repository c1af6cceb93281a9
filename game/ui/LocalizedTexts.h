#pragma once
// LocalizedTexts: the fixed entries of the item record table. Entry 1 is the suffix the item record
// panel appends to a localized set label; entry 2 the label the panel follows with a 1-based
// number; entries 3 to 8 are further texts of the table.

#include <array>
#include <string>
#include <string_view>

namespace game {

class LocalizedTexts {
 public:
  static constexpr std::string_view TableName = "item_record";
  static constexpr std::array<std::string_view, 8> EntryKeys = {
      "record.set_suffix", "record.slot_label", "record.title",     "record.collected",
      "record.not_found",  "record.lineup",     "record.empty_slot", "record.count"};

  // Entry 1 in the selected locale.
  static std::string Entry1();
  // Entry n (1 to 8) in the selected locale, looked up as Entry1 is.
  static std::string Entry(int n);
};

}  // namespace game
