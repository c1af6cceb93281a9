#pragma once
// RequestCooldown: limits ranking refreshes. TryStart succeeds only while idle and starts the wait;
// Tick, once a frame, counts the scaled frame time down and ends the wait at or below 0.

namespace game {

class RequestCooldown {
 public:
  // Duration = seconds in single precision, at least 0.
  explicit RequestCooldown(double seconds);

  double Remaining() const noexcept { return m_remaining; }
  double Duration() const noexcept { return m_duration; }
  bool IsRunning() const noexcept { return m_isRunning; }

  // False while running; otherwise Remaining = Duration, running, true.
  bool TryStart();
  // While running: Remaining -= the frame's scaled delta time; at or below 0 the wait ends.
  void Tick();
  // Remaining 0, not running.
  void Reset();

 private:
  double m_remaining = 0.0;
  double m_duration;
  bool m_isRunning = false;
};

}  // namespace game
