#pragma once
// Selectable: the base of the interactive widgets. It can be selected (by the event system, through
// navigation or a pointer press), shows its state on a target graphic by a colour-block tint (normal,
// highlighted under the pointer, pressed, selected, disabled; fading over the block's duration in
// unscaled time), and navigates to a neighbour on a move event: explicitly to the set neighbours, or
// automatically to the interactable selectable that lies best in the move's direction (horizontal or
// vertical modes restrict the axis; wrap-around is off). It is interactable when its own flag and
// every canvas group above allow it.

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Selectable;

struct ColorBlock {
  engine::Color m_NormalColor{1, 1, 1, 1};
  engine::Color m_HighlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
  engine::Color m_PressedColor{0.7843f, 0.7843f, 0.7843f, 1};
  engine::Color m_SelectedColor{0.9608f, 0.9608f, 0.9608f, 1};
  engine::Color m_DisabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
  float m_ColorMultiplier = 1;
  float m_FadeDuration = 0.1f;
  void Reflect(Reflector& r);
};

struct Navigation {
  enum class Mode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };
  Mode m_Mode = Mode::Automatic;
  bool m_WrapAround = false;
  Ref<Selectable> m_SelectOnUp;
  Ref<Selectable> m_SelectOnDown;
  Ref<Selectable> m_SelectOnLeft;
  Ref<Selectable> m_SelectOnRight;
  void Reflect(Reflector& r);
};

class Selectable : public MonoBehaviour,
                   public IMoveHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { None = 0, ColorTint = 1 };
  enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

  std::string_view TypeName() const override { return "Selectable"; }
  void Reflect(Reflector& r) override;

  // Every enabled selectable, in enable order.
  static const std::vector<Selectable*>& AllSelectables();
  // Every selectable shows its state again (a canvas group's interactability changed).
  static void RefreshAllTransitions();

  bool Interactable() const noexcept { return m_interactable; }
  void SetInteractable(bool value);
  bool IsInteractable() const;
  const engine::ui::Navigation& GetNavigation() const noexcept { return m_navigation; }
  void SetNavigation(const engine::ui::Navigation& navigation) { m_navigation = navigation; }
  Transition GetTransition() const noexcept { return m_transition; }
  void SetTransition(Transition t);
  const ColorBlock& Colors() const noexcept { return m_colors; }
  void SetColors(const ColorBlock& colors);
  Graphic* TargetGraphic() const noexcept { return m_targetGraphic.Get(); }
  void SetTargetGraphic(Graphic* graphic);

  SelectionState CurrentSelectionState() const;
  // Selects this one through the current event system.
  void Select();

  // The neighbour a move would go to (null: none).
  Selectable* FindSelectableOnLeft();
  Selectable* FindSelectableOnRight();
  Selectable* FindSelectableOnUp();
  Selectable* FindSelectableOnDown();
  // The best interactable selectable in a screen direction from this one's rectangle edge.
  Selectable* FindSelectable(Vector2 direction);

  void OnMove(AxisEventData& eventData) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

  void Update() override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Shows a state on the target graphic (at once, or fading).
  virtual void DoStateTransition(SelectionState state, bool instant);
  void UpdateTransition(bool instant);
  bool IsHighlighted() const noexcept { return m_pointerInside; }
  bool IsPressed() const noexcept { return m_pointerDown; }

 private:
  void Navigate(AxisEventData& eventData, Selectable* target);

  engine::ui::Navigation m_navigation;
  Transition m_transition = Transition::ColorTint;
  ColorBlock m_colors;
  Ref<Graphic> m_targetGraphic;
  bool m_interactable = true;

  bool m_pointerInside = false;
  bool m_pointerDown = false;
  bool m_hasSelection = false;
  engine::Color m_fadeFrom, m_fadeTo;
  float m_fadeElapsed = 0, m_fadeDuration = 0;
};

}  // namespace engine::ui
