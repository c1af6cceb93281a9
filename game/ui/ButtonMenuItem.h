#pragma once
// ButtonMenuItem: a menu entry that runs its screen's callbacks when selected or submitted and
// drives an interface Selectable, so that the button's own look follows the menu selection.
//
// Select: base Select, a pending reselect check ends, the select callbacks in order, OnSelected.
// Submit: the submit trigger only without a Selectable (the selectable shows the press), the submit
// callbacks in order, OnSubmitted; true.
// Deselect from the interface (DeselectMode): 0 waits one update frame, then the entry that is
// still current (or when nothing is) takes its selected look back (base Select, no callbacks), any
// other plays its deselect; 1 deselects at once; other values ignore the event.
// While the window has no focus the button's highlighted colour is its normal colour.
// Without a Selectable the colour and selection steps are skipped.

#include <any>
#include <functional>
#include <vector>

#include "engine/rx/Disposable.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"
#include "game/ui/MenuItem.h"

namespace game {

// A callback stored untyped: (context, argument).
using MenuCallback = std::function<void(const std::any& context, const std::any& argument)>;

class ButtonMenuItem : public MenuItem {
 public:
  ENGINE_TYPE_NAME(ButtonMenuItem)
  void Reflect(engine::Reflector& r) override;

  void Select() override;
  void Deselect() override;
  bool Submit() override;
  void HandleDeselectEvent() override;
  void OnBecameCurrent() override;
  void OnLostCurrent() override;

  // The highlighted colour: the saved one when focused, the normal colour otherwise.
  void SetHighlight(bool focused);

  engine::ui::Selectable* GetSelectable() const { return m_selectable.Get(); }
  void SetSelectable(engine::ui::Selectable* selectable) { m_selectable = selectable; }
  int DeselectMode() const noexcept { return m_deselectMode; }
  void SetDeselectMode(int mode) noexcept { m_deselectMode = mode; }
  engine::Event<>& OnSelected() noexcept { return m_onSelected; }
  engine::Event<>& OnDeselected() noexcept { return m_onDeselected; }
  engine::Event<>& OnSubmitted() noexcept { return m_onSubmitted; }

  // The builders' access (MenuItemBuilder).
  std::any Context;
  std::vector<std::any> SelectArgs;
  std::vector<MenuCallback> SelectCallbacks;
  std::vector<std::any> SubmitArgs;
  std::vector<MenuCallback> SubmitCallbacks;

 protected:
  void Awake() override;

 private:
  engine::Event<> m_onSelected, m_onDeselected, m_onSubmitted;
  engine::Ref<engine::ui::Selectable> m_selectable;
  int m_deselectMode = 0;
  engine::rx::DisposablePtr m_pendingReselect;
  engine::Color m_savedHighlightColor{};
};

}  // namespace game
