#pragma once
// MenuItem: the base of every menu entry. It knows on which platforms it is shown (PlatformMask: bit
// 0 PC, bit 1 handheld; -1 by default), animates itself through four animator triggers ("Select",
// "Deselect", "Submit", "Reset"), takes part in one selection shared by all menus (Current) and turns
// the interface's events into its two events: pointer enter and select raise Selected (only while
// the window has focus), pointer click and submit raise Submitted, deselect runs Deselect.
//
// An entry that no menu list has bound selects or submits itself on its own events (the default
// listeners added by Awake); a list replaces those listeners (ReplaceListener,
// ReplaceSelectListener), also before the entry wakes, and the entry then keeps only the list's.

#include "engine/anim/Animator.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Event.h"
#include "engine/ui/EventInterfaces.h"

namespace game {

class MenuItem : public engine::MonoBehaviour,
                 public engine::ui::IPointerEnterHandler,
                 public engine::ui::IPointerClickHandler,
                 public engine::ui::ISelectHandler,
                 public engine::ui::IDeselectHandler,
                 public engine::ui::ISubmitHandler {
 public:
  using ItemEvent = engine::Event<MenuItem*>;
  using Listener = std::function<void(MenuItem*)>;

  ENGINE_TYPE_NAME(MenuItem)
  void Reflect(engine::Reflector& r) override;

  // The entry current across all menus (null when none or destroyed).
  static MenuItem* Current();
  // Makes entry current: the previous current entry (another, still existing) gets OnLostCurrent
  // first, then entry gets OnBecameCurrent (also when it already was current).
  static void SetCurrent(MenuItem* entry);
  static bool HasFlags(int mask, int flags) { return (mask & flags) == flags; }
  static int SelectTriggerHash();
  static int DeselectTriggerHash();
  static int SubmitTriggerHash();
  static int ResetTriggerHash();

  virtual void ChangeValue(int x, int y) { (void)x, (void)y; }
  virtual void ResetState() { PlayTrigger(ResetTriggerHash()); }
  // Select trigger, then becomes Current.
  virtual void Select();
  virtual void Deselect() { PlayTrigger(DeselectTriggerHash()); }
  // Submit trigger; true.
  virtual bool Submit();
  virtual void HandleSubmitEvent() { m_submitted.Invoke(this); }
  virtual void HandleSelectEvent();
  virtual void HandleDeselectEvent() { Deselect(); }
  virtual void OnBecameCurrent() {}
  virtual void OnLostCurrent() {}

  // Shown on this platform (false until the first refresh); the game object follows it.
  void RefreshPlatformVisibility();
  // Sets the trigger unless the animator is missing or inactive in the hierarchy.
  void PlayTrigger(int hash);
  // Replaces every runtime listener of Submitted (Selected) by listener and marks it bound.
  void ReplaceListener(Listener listener);
  void ReplaceSelectListener(Listener listener);

  int PlatformMask() const noexcept { return m_platformMask; }
  void SetPlatformMask(int mask) noexcept { m_platformMask = mask; }
  engine::Animator* GetAnimator() const { return m_animator.Get(); }
  void SetAnimator(engine::Animator* animator) { m_animator = animator; }
  // Where the menu cursor goes; this entry's transform when none is set.
  engine::Transform* Anchor() const;
  void SetAnchor(engine::Transform* anchor) { m_anchor = anchor; }
  bool Visible() const noexcept { return m_visible; }
  void SetVisible(bool visible) noexcept { m_visible = visible; }
  ItemEvent& Submitted() noexcept { return m_submitted; }
  ItemEvent& Selected() noexcept { return m_selected; }

  void OnPointerEnter(engine::ui::PointerEventData&) override { HandleSelectEvent(); }
  void OnPointerClick(engine::ui::PointerEventData&) override { HandleSubmitEvent(); }
  void OnSelect(engine::ui::BaseEventData&) override { HandleSelectEvent(); }
  void OnDeselect(engine::ui::BaseEventData&) override { HandleDeselectEvent(); }
  void OnSubmit(engine::ui::BaseEventData&) override { HandleSubmitEvent(); }

 protected:
  // Adds the default listeners that no list replaced.
  void Awake() override;

 private:
  int m_platformMask = -1;
  engine::Ref<engine::Animator> m_animator;
  engine::Ref<engine::Transform> m_anchor;
  ItemEvent m_submitted;
  ItemEvent m_selected;
  bool m_submitBound = false;
  bool m_selectBound = false;
  bool m_visible = false;
};

}  // namespace game
