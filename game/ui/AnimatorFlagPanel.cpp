#include "game/ui/AnimatorFlagPanel.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/anim/Animator.h"

namespace game {

int AnimatorFlagPanel::FlagHash() {
  static const int hash = engine::Animator::StringToHash("Show");
  return hash;
}

int AnimatorFlagPanel::CountTriggerHash() {
  static const int hash = engine::Animator::StringToHash("Count");
  return hash;
}

void AnimatorFlagPanel::Reflect(engine::Reflector& r) {
  SessionHud::Reflect(r);
  r.Field("m_flagAnimator", m_flagAnimator);
  r.Field("m_countAnimator", m_countAnimator);
  r.Field("m_timeText", m_timeText);
  r.Field("m_countText", m_countText);
}

void AnimatorFlagPanel::Show() {
  m_flagAnimator->SetKeepAnimatorStateOnDisable(true);
  m_flagAnimator->SetBool(FlagHash(), true);
}

void AnimatorFlagPanel::Hide() { m_flagAnimator->SetBool(FlagHash(), false); }

void AnimatorFlagPanel::SetTime(float seconds) {
  // Whole seconds toward zero; the seconds shown are those of the same whole second, so the time
  // never shows a second more than is left when it crosses a minute.
  const int whole = static_cast<int>(std::trunc(seconds));
  const int minutes = whole / 60;
  const int rest = whole % 60;
  m_lastMinutes = minutes;
  m_timeText->SetText(fmt::format(TimeFormat, minutes, rest));
}

void AnimatorFlagPanel::SetCount(int count) {
  m_countText->SetText(fmt::format(CountFormat, count));
  m_countAnimator->SetTrigger(CountTriggerHash());
}

}  // namespace game
