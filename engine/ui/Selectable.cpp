/*
 * Keeps a list of the enabled widgets, tints each one's graphic by its state, and moves the
 * selection between them. Pointer and selection events set flags, CurrentSelectionState reduces
 * the flags to one state, and UpdateTransition passes it to DoStateTransition, which sets the tint
 * at once or starts a fade that Update carries on. A move event goes through OnMove to one of the
 * four direction finders and then to Navigate, which selects the target through the event system.
 * The automatic search reads the shared list, so it finds only widgets between their OnEnable and
 * OnDisable.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflector.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {
namespace {
// Holds plain pointers that it does not own: OnEnable adds one and OnDisable must take it out
// again. Being a local static, it is built on first use, whatever the order of static
// initialisation.
std::vector<Selectable*>& List() {
  static std::vector<Selectable*> s;
  return s;
}
void ResetList() { List().clear(); }
// The flag exists only so that the registration runs during static initialisation.
const bool g_reset = (RegisterStaticReset(&ResetList), true);

// A point on the edge of rect in direction dir from its centre.
Vector2 PointOnRectEdge(const engine::Rect& rect, Vector2 dir) {
  // A zero direction has no edge point and would divide by zero below.
  if (dir == Vector2::Zero()) return rect.Center();
  // Dividing by the larger component stretches the direction to the edge of a square, which is
  // then scaled to the rectangle: (0.6, 0.8) becomes (0.75, 1), and in a 100 by 40 rectangle lies
  // (37.5, 20) from the centre.
  const float m = std::max(std::fabs(dir.x), std::fabs(dir.y));
  const Vector2 d(dir.x / m, dir.y / m);
  return rect.Center() + Vector2(d.x * rect.width * 0.5f, d.y * rect.height * 0.5f);
}

// Takes the bounds of two opposite corners; the min and max keep the size from going negative when
// the widget is flipped.
engine::Rect ScreenRect(Selectable* s) {
  auto* rt = dynamic_cast<RectTransform*>(s->GetTransform());
  if (!rt) return {};
  const auto c = rt->GetWorldCorners();
  return engine::Rect::MinMaxRect(std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
                                  std::max(c[0].y, c[2].y));
}
}  // namespace

void ColorBlock::Reflect(Reflector& r) {
  r.Field("m_NormalColor", m_NormalColor);
  r.Field("m_HighlightedColor", m_HighlightedColor);
  r.Field("m_PressedColor", m_PressedColor);
  r.Field("m_SelectedColor", m_SelectedColor);
  r.Field("m_DisabledColor", m_DisabledColor);
  r.Field("m_ColorMultiplier", m_ColorMultiplier);
  r.Field("m_FadeDuration", m_FadeDuration);
}

void Navigation::Reflect(Reflector& r) {
  r.Field("m_Mode", m_Mode);
  r.Field("m_WrapAround", m_WrapAround);
  r.Field("m_SelectOnUp", m_SelectOnUp);
  r.Field("m_SelectOnDown", m_SelectOnDown);
  r.Field("m_SelectOnLeft", m_SelectOnLeft);
  r.Field("m_SelectOnRight", m_SelectOnRight);
}

void Selectable::Reflect(Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_Navigation", m_navigation);
  r.Field("m_Transition", m_transition);
  r.Field("m_Colors", m_colors);
  r.Field("m_TargetGraphic", m_targetGraphic);
  r.Field("m_Interactable", m_interactable);
}

const std::vector<Selectable*>& Selectable::AllSelectables() { return List(); }

void Selectable::RefreshAllTransitions() {
  // A DoStateTransition override must not enable or disable a selectable here, as that would
  // change the list during the walk.
  for (Selectable* s : List()) s->UpdateTransition(true);
}

void Selectable::Awake() {
  // A graphic that is already set wins over the one found on the same object.
  if (!m_targetGraphic) m_targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
}

void Selectable::OnEnable() {
  List().push_back(this);
  UiSystem::SetInteractableChangedHook(&Selectable::RefreshAllTransitions);
  // The object may have been selected while this component was disabled, when the flag was
  // cleared, so it is read back from the event system.
  if (EventSystem* es = EventSystem::Current(); es && es->CurrentSelectedGameObject() == GetGameObject()) m_hasSelection = true;
  UpdateTransition(true);
}

void Selectable::OnDisable() {
  std::erase(List(), this);
  // Cleared so that a widget disabled in mid-press does not come back looking pressed.
  m_pointerInside = m_pointerDown = m_hasSelection = false;
  if (Graphic* g = m_targetGraphic.Get()) g->SetCrossFadeColor(Color::White());
}

void Selectable::SetInteractable(bool value) {
  if (value == m_interactable) return;
  m_interactable = value;
  if (!m_interactable) {
    // A widget that can no longer be used gives up the selection before its disabled state is
    // shown.
    if (EventSystem* es = EventSystem::Current(); es && es->CurrentSelectedGameObject() == GetGameObject()) {
      es->SetSelectedGameObject(nullptr);
    }
  }
  UpdateTransition(true);
}

bool Selectable::IsInteractable() const { return m_interactable && CanvasGroup::EffectOn(GetGameObject()).interactable; }

void Selectable::SetTransition(Transition t) {
  m_transition = t;
  UpdateTransition(true);
}

void Selectable::SetColors(const ColorBlock& colors) {
  m_colors = colors;
  UpdateTransition(true);
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  m_targetGraphic = Ref<Graphic>(graphic);
  UpdateTransition(true);
}

// The order of the tests is the priority: a selected widget under the pointer shows as selected,
// and a pressed one that is not interactable shows as disabled.
Selectable::SelectionState Selectable::CurrentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (IsPressed()) return SelectionState::Pressed;
  if (m_hasSelection) return SelectionState::Selected;
  if (m_pointerInside) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::UpdateTransition(bool instant) {
  if (!IsActiveAndEnabled()) return;
  DoStateTransition(CurrentSelectionState(), instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  Graphic* g = m_targetGraphic.Get();
  if (m_transition != Transition::ColorTint || !g) return;
  Color c = m_colors.m_NormalColor;
  switch (state) {
    case SelectionState::Normal: c = m_colors.m_NormalColor; break;
    case SelectionState::Highlighted: c = m_colors.m_HighlightedColor; break;
    case SelectionState::Pressed: c = m_colors.m_PressedColor; break;
    case SelectionState::Selected: c = m_colors.m_SelectedColor; break;
    case SelectionState::Disabled: c = m_colors.m_DisabledColor; break;
  }
  c = c * m_colors.m_ColorMultiplier;
  if (instant || m_colors.m_FadeDuration <= 0) {
    // Zero also ends a fade in progress, which would otherwise overwrite this colour in the next
    // Update.
    m_fadeDuration = 0;
    g->SetCrossFadeColor(c);
    return;
  }
  // Starts from the colour shown now, so a fade that interrupts another does not jump.
  m_fadeFrom = g->CrossFadeColor();
  m_fadeTo = c;
  m_fadeElapsed = 0;
  m_fadeDuration = m_colors.m_FadeDuration;
}

void Selectable::Update() {
  // The duration doubles as the running flag: above zero a fade is under way, and reaching the end
  // sets it back to zero.
  if (m_fadeDuration <= 0) return;
  m_fadeElapsed += Time::UnscaledDeltaTime();
  const float t = std::min(1.0f, m_fadeElapsed / m_fadeDuration);
  if (Graphic* g = m_targetGraphic.Get()) g->SetCrossFadeColor(Color::Lerp(m_fadeFrom, m_fadeTo, t));
  if (t >= 1) m_fadeDuration = 0;
}

void Selectable::Select() {
  EventSystem* es = EventSystem::Current();
  // A call made while the event system is already changing the selection is ignored.
  if (!es || es->AlreadySelecting()) return;
  es->SetSelectedGameObject(GetGameObject());
}

Selectable* Selectable::FindSelectable(Vector2 dir) {
  dir = dir.Normalized();
  const engine::Rect own = ScreenRect(this);
  const Vector2 pos = PointOnRectEdge(own, dir);
  float best = -1;
  Selectable* bestPick = nullptr;
  for (Selectable* s : List()) {
    if (s == this || !s->IsInteractable() || s->m_navigation.m_Mode == Navigation::Mode::None) continue;
    const Vector2 vec = ScreenRect(s).Center() - pos;
    const float dot = Vector2::Dot(dir, vec);
    // Skips what lies behind or exactly sideways, and also a centre that coincides with the start
    // point, which would make the division below 0 / 0.
    if (dot <= 0) continue;
    // This equals the cosine of the angle divided by the distance, so near and straight ahead
    // wins: moving right, a centre at (100, 0) scores 100 / 10000 = 0.01 and one at (100, 100)
    // scores 100 / 20000 = 0.005. On a tie the one enabled first stays.
    const float score = dot / vec.SqrMagnitude();
    if (score > best) {
      best = score;
      bestPick = s;
    }
  }
  return bestPick;
}

Selectable* Selectable::FindSelectableOnLeft() {
  using M = Navigation::Mode;
  // The set neighbour is returned unchecked and may be null or disabled; Navigate tests that
  // before selecting it. Vertical and None modes give null for a sideways move.
  if (m_navigation.m_Mode == M::Explicit) return m_navigation.m_SelectOnLeft.Get();
  if (m_navigation.m_Mode == M::Horizontal || m_navigation.m_Mode == M::Automatic) return FindSelectable({-1, 0});
  return nullptr;
}
Selectable* Selectable::FindSelectableOnRight() {
  using M = Navigation::Mode;
  if (m_navigation.m_Mode == M::Explicit) return m_navigation.m_SelectOnRight.Get();
  if (m_navigation.m_Mode == M::Horizontal || m_navigation.m_Mode == M::Automatic) return FindSelectable({1, 0});
  return nullptr;
}
Selectable* Selectable::FindSelectableOnUp() {
  using M = Navigation::Mode;
  if (m_navigation.m_Mode == M::Explicit) return m_navigation.m_SelectOnUp.Get();
  if (m_navigation.m_Mode == M::Vertical || m_navigation.m_Mode == M::Automatic) return FindSelectable({0, 1});
  return nullptr;
}
Selectable* Selectable::FindSelectableOnDown() {
  using M = Navigation::Mode;
  if (m_navigation.m_Mode == M::Explicit) return m_navigation.m_SelectOnDown.Get();
  if (m_navigation.m_Mode == M::Vertical || m_navigation.m_Mode == M::Automatic) return FindSelectable({0, -1});
  return nullptr;
}

void Selectable::Navigate(AxisEventData& eventData, Selectable* target) {
  // The event is marked used only when there is an active target to go to.
  if (target && target->IsActiveAndEnabled()) {
    eventData.Use();
    target->Select();
  }
}

void Selectable::OnMove(AxisEventData& eventData) {
  switch (eventData.moveDir) {
    case MoveDirection::Right: Navigate(eventData, FindSelectableOnRight()); break;
    case MoveDirection::Up: Navigate(eventData, FindSelectableOnUp()); break;
    case MoveDirection::Left: Navigate(eventData, FindSelectableOnLeft()); break;
    case MoveDirection::Down: Navigate(eventData, FindSelectableOnDown()); break;
    case MoveDirection::None: break;
  }
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  if (IsInteractable() && m_navigation.m_Mode != Navigation::Mode::None) {
    if (EventSystem* es = EventSystem::Current()) es->SetSelectedGameObject(GetGameObject());
  }
  // Set even when the widget is not interactable; the disabled state hides it until the widget can
  // be used again. Coming after the selection, it makes the pressed tint the final one.
  m_pointerDown = true;
  UpdateTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  m_pointerDown = false;
  UpdateTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  m_pointerInside = true;
  UpdateTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  m_pointerInside = false;
  UpdateTransition(false);
}

void Selectable::OnSelect(BaseEventData&) {
  m_hasSelection = true;
  UpdateTransition(false);
}

void Selectable::OnDeselect(BaseEventData&) {
  m_hasSelection = false;
  UpdateTransition(false);
}

}  // namespace engine::ui
