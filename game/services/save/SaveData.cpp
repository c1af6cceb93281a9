/*
 * Builds the default lineup once, on first use, as a shared constant; each slot gets its own copy,
 * so editing one changes no other.
 */
#include "game/services/save/SaveData.h"

namespace game {

const LineupList& SaveData::DefaultLineup() {
  // Note the order 24, 21, 22, 23 in the middle.
  static const LineupList lineup = {28, 27, 26, 25, 24, 21, 22, 23, 19, 18, 17};
  return lineup;
}

std::vector<LineupSlot> SaveData::NewDefaultSlots() {
  std::vector<LineupSlot> slots;
  slots.reserve(SlotCount);
  for (size_t i = 0; i < SlotCount; ++i) slots.emplace_back(static_cast<int32_t>(i), NewDefaultLineup());
  return slots;
}

}  // namespace game
