#pragma once
// ConstraintAttacher: switches the stage's props between presets by stage event code. For each
// published code the first preset with that code is applied (the others are not looked at): the
// preset applied before reverts its entries, then each entry of the new one shows or hides its
// prop, fires its trigger when shown, and ties the prop to its source through the prop's parent
// constraint (source 0 replaced, or added when there is none). Applying the applied preset again
// reverts and re-applies it.

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Constraint.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/MessageChannel.h"

namespace game {

class ConstraintAttacher;
class IStageEvent;

struct AttachEntry {
  std::string m_name;
  bool m_activeOnApply = true;
  bool m_activeOnRevert = true;
  engine::Ref<engine::ParentConstraint> m_constraint;
  engine::Ref<engine::Animator> m_animator;  // optional
  std::string m_trigger;
  engine::Ref<engine::Transform> m_source;

  void Apply();
  void Revert();
  void Reflect(engine::Reflector& r);
};

struct AttachPreset {
  std::string m_name;
  ConstraintAttacher* m_owner = nullptr;  // set by the attacher at start
  int32_t m_code = 0;
  std::vector<AttachEntry> m_entries;

  // Activate and true when code is this preset's code.
  bool TryActivate(int32_t code);
  void Activate();
  // Reverts every entry of the owner's current preset (which stays current).
  void RevertCurrent();
  void Reflect(engine::Reflector& r);
};

class ConstraintAttacher final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(ConstraintAttacher)
  void Reflect(engine::Reflector& r) override;

  std::vector<AttachPreset>& Presets() noexcept { return m_presets; }
  // The preset applied last (null when none).
  AttachPreset* Current() noexcept {
    return m_current >= 0 && m_current < static_cast<int>(m_presets.size()) ? &m_presets[static_cast<size_t>(m_current)] : nullptr;
  }
  // Activates the first preset with code; nothing when none has it.
  void ActivateByCode(int32_t code);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  friend struct AttachPreset;
  static void OnStageEvent(IStageEvent* message, ConstraintAttacher* self);

  std::vector<AttachPreset> m_presets;
  int m_current = -1;  // index of the preset applied last (an index survives the list growing)
  MessageListener m_listener;
};

}  // namespace game
