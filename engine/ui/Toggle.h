#pragma once
// Toggle: a selectable switch. A click or submit flips it (a toggle of a group that may not switch
// off stays on); its graphic (a checkmark) shows while it is on; onValueChanged gets the new value.
// ToggleGroup: at most one of its toggles is on; turning one on turns the others off.

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class ToggleGroup;

class Toggle final : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  std::string_view TypeName() const override { return "Toggle"; }
  void Reflect(Reflector& r) override;

  bool IsOn() const noexcept { return m_isOn; }
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  ToggleGroup* Group() const noexcept { return m_group.Get(); }
  void SetGroup(ToggleGroup* group);
  Graphic* CheckGraphic() const noexcept { return m_graphic.Get(); }
  void SetCheckGraphic(Graphic* graphic);
  Event<bool>& OnValueChanged() noexcept { return m_onValueChanged; }

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;
  void Set(bool value, bool notify);
  void InternalToggle();
  void ShowCheck();

  bool m_isOn = true;
  Ref<ToggleGroup> m_group;
  Ref<Graphic> m_graphic;
  Event<bool> m_onValueChanged;
};

class ToggleGroup final : public MonoBehaviour {
 public:
  std::string_view TypeName() const override { return "ToggleGroup"; }
  void Reflect(Reflector& r) override;

  bool AllowSwitchOff() const noexcept { return m_allowSwitchOff; }
  void SetAllowSwitchOff(bool value) { m_allowSwitchOff = value; }
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool sendCallback = true);

  // Engine use: the group's toggles register while enabled.
  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);

 protected:
  void Start() override;

 private:
  bool m_allowSwitchOff = false;
  std::vector<Toggle*> m_toggles;
};

}  // namespace engine::ui
