#pragma once
// Slider: a value between a minimum and a maximum (whole numbers optional), shown by a fill rectangle
// and a handle along its direction, set by pressing or dragging in the handle's area, or by moves
// along its axis (a tenth of the range, or 1 for whole numbers). onValueChanged gets each new value.

#include "engine/ui/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Slider final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  std::string_view TypeName() const override { return "Slider"; }
  void Reflect(Reflector& r) override;

  float Value() const noexcept { return m_value; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float NormalizedValue() const;
  void SetNormalizedValue(float value);
  float MinValue() const noexcept { return m_minValue; }
  void SetMinValue(float v);
  float MaxValue() const noexcept { return m_maxValue; }
  void SetMaxValue(float v);
  bool WholeNumbers() const noexcept { return m_wholeNumbers; }
  void SetWholeNumbers(bool v);
  Direction GetDirection() const noexcept { return m_direction; }
  void SetDirection(Direction d);
  RectTransform* FillRect() const noexcept { return m_fillRect.Get(); }
  void SetFillRect(RectTransform* rt);
  RectTransform* HandleRect() const noexcept { return m_handleRect.Get(); }
  void SetHandleRect(RectTransform* rt);
  Event<float>& OnValueChanged() noexcept { return m_onValueChanged; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnMove(AxisEventData& eventData) override;

 protected:
  void OnEnable() override;

 private:
  void Set(float value, bool notify);
  float Clamp(float value) const;
  void UpdateVisuals();
  void UpdateDrag(PointerEventData& eventData);
  int Axis() const { return m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft ? 0 : 1; }
  bool Reversed() const { return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom; }
  float StepSize() const { return m_wholeNumbers ? 1.0f : (m_maxValue - m_minValue) * 0.1f; }

  Ref<RectTransform> m_fillRect;
  Ref<RectTransform> m_handleRect;
  Direction m_direction = Direction::LeftToRight;
  float m_minValue = 0;
  float m_maxValue = 1;
  bool m_wholeNumbers = false;
  float m_value = 0;
  Event<float> m_onValueChanged;
};

}  // namespace engine::ui
