#pragma once
// Scrollbar: a value from 0 to 1 with a handle whose length is the visible fraction (size), moved by
// dragging the handle (or pressing beside it) or by moves along its axis; a scroll view drives it
// and listens to it. onValueChanged gets each new value.

#include "engine/ui/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Scrollbar final : public Selectable, public IBeginDragHandler, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  std::string_view TypeName() const override { return "Scrollbar"; }
  void Reflect(Reflector& r) override;

  float Value() const noexcept { return m_value; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float Size() const noexcept { return m_size; }
  void SetSize(float size);
  int NumberOfSteps() const noexcept { return m_numberOfSteps; }
  void SetNumberOfSteps(int steps);
  Direction GetDirection() const noexcept { return m_direction; }
  void SetDirection(Direction d);
  RectTransform* HandleRect() const noexcept { return m_handleRect.Get(); }
  void SetHandleRect(RectTransform* rt);
  Event<float>& OnValueChanged() noexcept { return m_onValueChanged; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnMove(AxisEventData& eventData) override;

 protected:
  void OnEnable() override;

 private:
  void Set(float value, bool notify);
  void UpdateVisuals();
  void UpdateDrag(Vector2 screenPoint);
  int Axis() const { return m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft ? 0 : 1; }
  bool Reversed() const { return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom; }

  Ref<RectTransform> m_handleRect;
  Direction m_direction = Direction::LeftToRight;
  float m_value = 0;
  float m_size = 0.2f;
  int m_numberOfSteps = 0;
  Event<float> m_onValueChanged;
  Vector2 m_offset;  // where the handle was grabbed, from its centre
};

}  // namespace engine::ui
