#pragma once
// AnimatorFlagPanel: mode B's HUD, a SessionHud with a shown flag on its own animator, the
// remaining time and a count of bonus seconds.
//   Show: the flag animator keeps its state while disabled, then its "Show" bool is set; Hide
//   clears the bool.
//   RemainingTimeValue: the seconds left, truncated toward zero, as minutes:seconds ("1:01").
//   BonusSecondsValue: the count text ("+5") and the count animator's "Count" trigger.

#include "game/ui/SessionHud.h"

namespace game {

class AnimatorFlagPanel final : public SessionHud, public IValueView<RemainingTimeValue>, public IValueView<BonusSecondsValue> {
 public:
  ENGINE_TYPE_NAME(AnimatorFlagPanel)
  static constexpr const char* TimeFormat = "{}:{:02}";
  static constexpr const char* CountFormat = "+{}";
  static int FlagHash();
  static int CountTriggerHash();

  void Reflect(engine::Reflector& r) override;
  using SessionHud::SetValue;

  void Show();
  void Hide();
  void SetValue(const RemainingTimeValue& value) override { SetTime(value.Seconds); }
  void SetValue(const BonusSecondsValue& value) override { SetCount(value.Seconds); }
  void SetTime(float seconds);
  void SetCount(int count);
  int LastMinutes() const noexcept { return m_lastMinutes; }

 private:
  engine::Ref<engine::Animator> m_flagAnimator;
  engine::Ref<engine::Animator> m_countAnimator;
  engine::Ref<engine::ui::Text> m_timeText;
  engine::Ref<engine::ui::Text> m_countText;
  int m_lastMinutes = -1;
};

}  // namespace game
