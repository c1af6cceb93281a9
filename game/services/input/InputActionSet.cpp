/*
 * Looks up the fixed action names in a map once and serves them by slot number with a range check.
 */
#include "game/services/input/InputActionSet.h"

#include "engine/core/Exceptions.h"

namespace game {

InputActionSet::InputActionSet(engine::InputActionMap* map) {
  if (!map) return;
  for (int i = 0; i < InputActionSlotCount; ++i) m_slots[static_cast<size_t>(i)] = map->FindAction(InputActionNames[static_cast<size_t>(i)]);
}

engine::InputAction* InputActionSet::Slot(int index) const {
  // Slot 13 passes and 14 throws; a valid slot may still hold null.
  if (index < 0 || index >= InputActionSlotCount) {
    throw engine::ArgumentOutOfRangeException("InputActionSet slots are 0 to 13");
  }
  return m_slots[static_cast<size_t>(index)].Get();
}

}  // namespace game
