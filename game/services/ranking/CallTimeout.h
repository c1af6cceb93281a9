#pragma once
// CallTimeout: the one re-armable time-out timer of a leaderboard client. Every request re-arms it
// for its full time, so a later request pushes back the deadline of one still pending, and when it
// runs out every pending request of the client times out. It counts scaled frame time in the
// update phase (it stands still while the time scale is 0).

#include <memory>

#include "engine/core/CancellationToken.h"
#include "engine/task/Timeout.h"

namespace game {

class CallTimeout {
 public:
  // The longest time-out any request gets.
  static constexpr double LimitSeconds = 10.0;

  // MaxSeconds = seconds clamped to 0..10.
  explicit CallTimeout(double seconds);
  CallTimeout(const CallTimeout&) = delete;
  CallTimeout& operator=(const CallTimeout&) = delete;

  double MaxSeconds() const noexcept { return m_maxSeconds; }

  // Re-arms the timer for seconds clamped to 0..MaxSeconds and returns its token.
  engine::CancellationToken CreateToken(double seconds);
  // A token cancelled when the caller's token is or after MaxSeconds (re-arming the timer).
  engine::CancellationToken CreateLinkedToken(const engine::CancellationToken& caller);
  // Stops the timer for good and drops it.
  void Dispose();

 private:
  std::unique_ptr<engine::TimeoutController> m_controller;
  double m_maxSeconds;
};

}  // namespace game
