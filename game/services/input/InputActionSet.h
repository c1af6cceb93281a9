#pragma once
// InputActionSet: the game's fixed view of one action map, fourteen actions looked up once by the
// names of InputActionNames and held in slots 0..13. A name the map lacks leaves its slot null.

#include <array>

#include "engine/core/Ref.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionMap.h"
#include "game/services/input/InputActionNames.h"

namespace game {

class InputActionSet {
 public:
  // An empty set: every slot null.
  InputActionSet() = default;
  // Fills each slot with map's action of that slot's name; a null map gives an empty set.
  explicit InputActionSet(engine::InputActionMap* map);

  // The action in a slot (0..13), or null; another slot throws ArgumentOutOfRangeException.
  engine::InputAction* Slot(int index) const;

  engine::InputAction* Action0() const { return m_slots[0].Get(); }
  engine::InputAction* Action1() const { return m_slots[1].Get(); }
  engine::InputAction* Action2() const { return m_slots[2].Get(); }
  engine::InputAction* Action3() const { return m_slots[3].Get(); }
  engine::InputAction* Action4() const { return m_slots[4].Get(); }
  engine::InputAction* Action5() const { return m_slots[5].Get(); }
  engine::InputAction* Action6() const { return m_slots[6].Get(); }
  engine::InputAction* Action7() const { return m_slots[7].Get(); }
  engine::InputAction* Action8() const { return m_slots[8].Get(); }
  engine::InputAction* Action9() const { return m_slots[9].Get(); }
  engine::InputAction* Action10() const { return m_slots[10].Get(); }
  engine::InputAction* Action11() const { return m_slots[11].Get(); }
  engine::InputAction* Action12() const { return m_slots[12].Get(); }
  engine::InputAction* Action13() const { return m_slots[13].Get(); }

  // The same actions by name (slot order of InputActionNames).
  engine::InputAction* Navigate() const { return m_slots[0].Get(); }
  engine::InputAction* Horizontal() const { return m_slots[1].Get(); }
  engine::InputAction* Vertical() const { return m_slots[2].Get(); }
  engine::InputAction* Submit() const { return m_slots[3].Get(); }
  engine::InputAction* Cancel() const { return m_slots[4].Get(); }
  engine::InputAction* Start() const { return m_slots[5].Get(); }
  engine::InputAction* Throw() const { return m_slots[6].Get(); }
  engine::InputAction* Option() const { return m_slots[7].Get(); }
  engine::InputAction* Yaw() const { return m_slots[8].Get(); }
  engine::InputAction* Scroll() const { return m_slots[9].Get(); }
  engine::InputAction* Pitch() const { return m_slots[10].Get(); }
  engine::InputAction* Point() const { return m_slots[11].Get(); }
  engine::InputAction* Info() const { return m_slots[12].Get(); }
  engine::InputAction* Click() const { return m_slots[13].Get(); }

 private:
  std::array<engine::Ref<engine::InputAction>, InputActionSlotCount> m_slots;
};

}  // namespace game
