#pragma once
// FramePacer: when the windowed loop should start its next frame to hold Application::TargetFrameRate
// at a steady cadence. Deadlines advance by whole periods, so a frame that ends early or late by a
// little does not shift the ones after it; a frame later than a whole period restarts the cadence
// from now instead of rushing frames to catch up.

#include <chrono>

namespace engine {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // The time the next frame should begin, given the time now and the target rate (frames per
  // second; 0 or less: as fast as possible, i.e. now).
  Clock::time_point NextFrameStart(Clock::time_point now, int targetFrameRate);
  // Forgets the cadence (after a pause, such as a minimised window).
  void Reset() { m_started = false; }

 private:
  bool m_started = false;
  Clock::time_point m_deadline{};
};

}  // namespace engine
