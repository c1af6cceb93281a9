/*
 * Fades a graphic through its alpha. Show and hide activate m_root, set the starting alpha and
 * await FadeAsync, whose tween writes each value through ApplyAlpha. Both set m_state before the
 * fade starts, so a call with mode 1 returns at once while a fade in the same direction is still
 * running; other modes start the fade again.
 */
#include "game/ui/TweenPanel.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Reflector.h"
#include "engine/tween/Tween.h"

namespace game {

void TweenPanel::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_root", m_root);
  r.Field("m_graphic", m_graphic);
  r.Field("m_duration", m_duration);
  r.Field("m_color", m_color);
}

void TweenPanel::Awake() { OfferToRequests(); }

void TweenPanel::ApplyAlpha(float alpha) {
  if (engine::ui::Graphic* graphic = m_graphic.Get()) graphic->SetColor({m_color.r, m_color.g, m_color.b, alpha});
}

void TweenPanel::ShowImmediate() {
  m_state = 1;
  m_root->GetGameObject()->SetActive(true);
  ApplyAlpha(1);
}

void TweenPanel::HideImmediate() {
  m_state = 2;
  m_root->GetGameObject()->SetActive(false);
  ApplyAlpha(0);
}

void TweenPanel::SetColor(const engine::Color& color) {
  m_color = color;
  if (engine::ui::Graphic* graphic = m_graphic.Get()) {
    // Keeps the graphic's current alpha, so a colour change during a fade causes no jump; the
    // following tween steps pick up the new colour from m_color.
    graphic->SetColor({color.r, color.g, color.b, graphic->Color().a});
  }
}

engine::Task<> TweenPanel::FadeAsync(float from, float to) {
  engine::Ref<TweenPanel> self(this);
  engine::TweenHandle tween = engine::Tween::Create(from, to, m_duration).Bind([self](const float& alpha) {
    if (TweenPanel* panel = self.Get()) panel->ApplyAlpha(alpha);
  });
  // Binds the tween to the panel's lifetime; the cancellation this causes in the awaited task is
  // caught below.
  tween.AddTo(this);
  try {
    co_await tween.ToTask();
  } catch (const engine::OperationCanceledException&) {
    // The panel went away during the fade.
  }
}

engine::Task<> TweenPanel::ShowAsync(int mode) {
  if (mode == 1 && m_state == 1) co_return;
  m_state = 1;
  m_root->GetGameObject()->SetActive(true);
  ApplyAlpha(0);
  co_await FadeAsync(0, 1);
}

engine::Task<> TweenPanel::HideAsync(int mode) {
  if (mode == 1 && m_state == 2) co_return;
  m_root->GetGameObject()->SetActive(true);
  ApplyAlpha(1);
  m_state = 2;
  co_await FadeAsync(1, 0);
  if (engine::Component* root = m_root.Get()) root->GetGameObject()->SetActive(false);
}

}  // namespace game
