/*
 * Fills a notice panel and animates it in and out by moving its anchored position. Reset places
 * the panel and sets m_ready; ShowForAsync uses that up, then runs Slide up, a delay and Slide
 * down in turn. Slide works from wherever the panel stands, so the upward slide relies on the
 * position Reset gave it.
 */
#include "game/debugconsole/ResizablePanel.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/task/Waits.h"

namespace game::debugconsole {

void ResizablePanel::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_rect", m_rect);
  r.Field("m_title", m_title);
  r.Field("m_body", m_body);
  r.Field("m_icon", m_icon);
  r.Field("m_icons", m_icons);
  r.Field("m_defaultSize", m_defaultSize);
}

void ResizablePanel::Start() {
  if (m_rect) m_defaultSize = m_rect->GetRect().Size();
}

void ResizablePanel::Set(const std::string& title, const std::string& body, int iconIndex,
                         std::optional<engine::Vector2> size) {
  if (m_title) m_title->SetText(title);
  if (m_body) m_body->SetText(body);
  // Tested even without an icon image, so a panel with an empty m_icons rejects every index.
  if (iconIndex < 0 || iconIndex >= static_cast<int>(m_icons.size())) {
    throw engine::ArgumentOutOfRangeException("ResizablePanel has no icon " + std::to_string(iconIndex));
  }
  if (m_icon) m_icon->SetSprite(m_icons[static_cast<size_t>(iconIndex)].Get());
  if (m_rect) m_rect->SetSizeDelta(size ? *size : m_defaultSize);
}

void ResizablePanel::Reset(engine::Vector2 screenSize) {
  GetGameObject()->SetActive(false);
  if (m_rect) {
    const engine::Vector2 panel = m_rect->GetRect().Size();
    // On a 1920 by 1080 screen, a 300 by 100 panel goes to (810, -590). Measured from centre to
    // centre, its top edge lies at -540, the lower screen edge, and its right edge at 960.
    m_rect->SetAnchoredPosition({screenSize.x * 0.5f - panel.x * 0.5f, -(screenSize.y * 0.5f) - panel.y * 0.5f});
  }
  m_ready = true;
}

engine::Task<> ResizablePanel::Slide(float direction, engine::CancellationToken token) {
  engine::ui::RectTransform* rect = m_rect.Get();
  if (!rect) co_return;
  const engine::Vector2 start = rect->AnchoredPosition();
  float elapsed = 0.0f;
  while (elapsed < SlideSeconds) {
    const float t = std::clamp(elapsed / SlideSeconds, 0.0f, 1.0f);
    rect->SetAnchoredPosition(start + engine::Vector2(0.0f, direction * rect->GetRect().height * t));
    co_await engine::NextFrame(engine::PlayerLoopTiming::Update, token);
    elapsed += engine::Time::DeltaTime();
  }
  // The loop ends without drawing the full distance: frames of 0.125 s draw 0, 0.25, 0.5 and 0.75
  // of it, and this line completes the move.
  rect->SetAnchoredPosition(start + engine::Vector2(0.0f, direction * rect->GetRect().height));
}

engine::Task<> ResizablePanel::ShowForAsync(int milliseconds, engine::CancellationToken token) {
  if (!m_ready) throw engine::InvalidOperationException("ResizablePanel is busy; Reset it before showing it again");
  // Cleared before the first wait, so a second call during the show is refused.
  m_ready = false;
  GetGameObject()->SetActive(true);
  co_await Slide(+1.0f, token);
  co_await engine::Delay(static_cast<float>(milliseconds) / 1000.0f, false, engine::PlayerLoopTiming::Update, token);
  co_await Slide(-1.0f, token);
  GetGameObject()->SetActive(false);
}

}  // namespace game::debugconsole
