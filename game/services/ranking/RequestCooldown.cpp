/*
 * Runs a countdown that gates repeated requests, refusing a new start until the ticks have used up
 * the whole duration.
 */
#include "game/services/ranking/RequestCooldown.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace game {

RequestCooldown::RequestCooldown(double seconds)
    : m_duration(static_cast<double>(std::max(static_cast<float>(seconds), 0.0f))) {}

bool RequestCooldown::TryStart() {
  if (m_isRunning) return false;
  m_remaining = m_duration;
  m_isRunning = true;
  return true;
}

void RequestCooldown::Tick() {
  if (!m_isRunning) return;
  m_remaining -= engine::Time::DeltaTime();
  // The remainder is not clamped: 0.01 less a 0.016 frame leaves -0.006 until the next start or
  // reset.
  if (m_remaining <= 0.0) m_isRunning = false;
}

void RequestCooldown::Reset() {
  m_remaining = 0.0;
  m_isRunning = false;
}

}  // namespace game
