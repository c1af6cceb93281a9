#pragma once
// DisplayObjectViewer: the extras screens' 3D view of the game's objects. For a row of the object
// table it makes one display copy of the object's prefab under the turntable, with its physics and
// object logic off; the selected item's copy is shown and the others hidden. After each selection
// the turntable rests at its identity local rotation for the turn delay (3 s), then turns at the
// turn speed (90 degrees per second of scaled time) about its own up axis; a trigger during the
// rest restarts it.
//
// A copy's animation state value is its Animator's int parameter "State" (reset to 0 when it is
// hidden); TriggerCurrent fires TriggerName ("Present") on the shown copy.
// Selecting a binding whose copy was never made throws to the setter (callers make copies first);
// the viewer keeps working.

#include <string>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "game/ui/ItemDataBinding.h"

namespace game {

class ObjectMaster;

class DisplayObjectViewer final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(DisplayObjectViewer)
  void Reflect(engine::Reflector& r) override;

  static inline std::string TriggerName = "Present";
  static constexpr const char* StateParameter = "State";

  engine::Transform* Turntable() const noexcept { return m_turntable.Get(); }
  void SetTurntable(engine::Transform* turntable) { m_turntable = engine::Ref<engine::Transform>(turntable); }

  // Makes the display copy of the object-table row at index unless it exists (an ID missing from
  // the object asset cache throws).
  void GetOrSpawn(int rowIndex);
  // Resets and hides every active copy.
  void HideAll();
  void ClearSelection() { SetSelection(nullptr); }
  // Fires TriggerName on the selected copy when it is active; during the rest it restarts it.
  void TriggerCurrent();

  ItemDataBinding* Selection() const noexcept { return m_selection.Get(); }
  // Hides the previous item's copy and shows the new one's (none hides all), then rests the
  // turntable. A previous item without a copy stops there.
  void SetSelection(ItemDataBinding* binding);

  // The copy of a row (null when none was made).
  engine::GameObject* CopyOf(int rowIndex) const;
  int CopyCount() const noexcept { return static_cast<int>(m_copies.size()); }
  // True from a turn request until turning starts.
  bool Waiting() const noexcept { return m_waiting; }

  // Unlocked without a saved record of its unlock achievement, or with a completed one.
  static bool IsObjectUnlocked(const ObjectMaster& row);

  void Update() override;

 private:
  void RequestTurn(float delaySeconds);
  static void ResetState(engine::GameObject* copy);

  engine::Ref<engine::Transform> m_turntable;
  std::unordered_map<int, engine::Ref<engine::GameObject>> m_copies;
  engine::Ref<ItemDataBinding> m_selection;
  bool m_turnActive = false;  // a turn request has run
  float m_restRemaining = 0;
  bool m_waiting = false;
  float m_turnDelaySeconds = 3.0f;
  float m_turnSpeed = 90.0f;
};

}  // namespace game
