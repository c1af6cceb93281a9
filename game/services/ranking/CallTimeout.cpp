/*
 * Hands out cancellation tokens from one shared timer, and refuses to do so once that timer is
 * disposed.
 */
#include "game/services/ranking/CallTimeout.h"

#include <algorithm>

#include "engine/core/Exceptions.h"

namespace game {

CallTimeout::CallTimeout(double seconds)
    : m_controller(std::make_unique<engine::TimeoutController>()), m_maxSeconds(std::clamp(seconds, 0.0, LimitSeconds)) {}

engine::CancellationToken CallTimeout::CreateToken(double seconds) {
  if (!m_controller) throw engine::InvalidOperationException("CallTimeout: the timer has been disposed");
  // With MaxSeconds 5, a request for 8 seconds arms 5 and a negative one arms 0.
  return m_controller->Timeout(static_cast<float>(std::clamp(seconds, 0.0, m_maxSeconds)));
}

engine::CancellationToken CallTimeout::CreateLinkedToken(const engine::CancellationToken& caller) {
  return engine::CancellationTokenSource::CreateLinkedTokenSource(caller, CreateToken(m_maxSeconds)).Token();
}

void CallTimeout::Dispose() {
  // A repeated call finds no controller and returns at once.
  if (!m_controller) return;
  m_controller->Dispose();
  m_controller.reset();
}

}  // namespace game
