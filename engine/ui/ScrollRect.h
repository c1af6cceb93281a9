#pragma once
// ScrollRect: a scroll view. Its content rectangle moves inside its viewport (else its own
// rectangle), horizontally and/or vertically, by dragging, by the mouse wheel (scroll sensitivity
// units per notch) and by its scroll bars. Movement types: unrestricted; elastic (the content may be
// pulled past its ends and springs back, with the elasticity as smoothing time); clamped (never past
// its ends). With inertia the content keeps moving after a drag, its velocity falling by the
// deceleration rate per second. Normalised positions run from 0 to 1: vertically 0 is the bottom and
// 1 the top, horizontally 0 the left edge. onValueChanged gets the normalised position when it moved.
// Game widgets derive from it (OnScroll may be extended).

#include "engine/core/Bounds.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/Event.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace engine::ui {

class ScrollRect : public MonoBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  std::string_view TypeName() const override { return "ScrollRect"; }
  void Reflect(Reflector& r) override;

  RectTransform* Content() const noexcept { return m_content.Get(); }
  void SetContent(RectTransform* content) { m_content = Ref<RectTransform>(content); }
  RectTransform* Viewport() const noexcept { return m_viewport.Get(); }
  void SetViewport(RectTransform* viewport) { m_viewport = Ref<RectTransform>(viewport); }
  bool Horizontal() const noexcept { return m_horizontal; }
  void SetHorizontal(bool v) { m_horizontal = v; }
  bool Vertical() const noexcept { return m_vertical; }
  void SetVertical(bool v) { m_vertical = v; }
  MovementType GetMovementType() const noexcept { return m_movementType; }
  void SetMovementType(MovementType t) { m_movementType = t; }
  float Elasticity() const noexcept { return m_elasticity; }
  void SetElasticity(float v) { m_elasticity = v; }
  bool Inertia() const noexcept { return m_inertia; }
  void SetInertia(bool v) { m_inertia = v; }
  float DecelerationRate() const noexcept { return m_decelerationRate; }
  void SetDecelerationRate(float v) { m_decelerationRate = v; }
  float ScrollSensitivity() const noexcept { return m_scrollSensitivity; }
  void SetScrollSensitivity(float v) { m_scrollSensitivity = v; }
  Scrollbar* HorizontalScrollbar() const noexcept { return m_horizontalScrollbar.Get(); }
  void SetHorizontalScrollbar(Scrollbar* s);
  Scrollbar* VerticalScrollbar() const noexcept { return m_verticalScrollbar.Get(); }
  void SetVerticalScrollbar(Scrollbar* s);
  const Vector2& Velocity() const noexcept { return m_velocity; }
  void SetVelocity(Vector2 v) { m_velocity = v; }
  Event<Vector2>& OnValueChanged() noexcept { return m_onValueChanged; }

  Vector2 NormalizedPosition();
  void SetNormalizedPosition(Vector2 value);
  float HorizontalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 0); }
  float VerticalNormalizedPosition();
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 1); }
  // Stops the movement that inertia or elasticity keeps up.
  void StopMovement() { m_velocity = Vector2::Zero(); }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;
  void LateUpdate() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  RectTransform* ViewRect();
  void UpdateBounds();
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  void SetNormalizedPositionOnAxis(float value, int axis);
  void UpdateScrollbars(Vector2 offset);
  void Publish(Vector2 offset);

  Ref<RectTransform> m_content;
  bool m_horizontal = true;
  bool m_vertical = true;
  MovementType m_movementType = MovementType::Elastic;
  float m_elasticity = 0.1f;
  bool m_inertia = true;
  float m_decelerationRate = 0.135f;
  float m_scrollSensitivity = 1;
  Ref<RectTransform> m_viewport;
  Ref<Scrollbar> m_horizontalScrollbar;
  Ref<Scrollbar> m_verticalScrollbar;
  Event<Vector2> m_onValueChanged;

  // In the view's local space: min and max corners.
  Vector2 m_viewMin, m_viewMax, m_contentMin, m_contentMax;
  Vector2 m_velocity;
  bool m_dragging = false;
  bool m_scrolling = false;
  Vector2 m_pointerStartLocal, m_contentStartPosition;
  Vector2 m_prevPosition, m_prevViewMin, m_prevViewMax, m_prevContentMin, m_prevContentMax;
  bool m_havePrev = false;
  int m_horizontalListener = 0, m_verticalListener = 0;
};

}  // namespace engine::ui
