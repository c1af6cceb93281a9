#include "engine/app/FramePacer.h"

namespace engine {

FramePacer::Clock::time_point FramePacer::NextFrameStart(Clock::time_point now, int targetFrameRate) {
  if (targetFrameRate <= 0) {
    m_started = false;
    return now;
  }
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
  if (!m_started) {
    m_started = true;
    m_deadline = now + period;
    return m_deadline;
  }
  m_deadline += period;
  if (now > m_deadline) m_deadline = now;  // more than a period behind: restart the cadence, no burst
  return m_deadline;
}

}  // namespace engine
