#pragma once
// ModeCues: how the result sequence plays its cues: through the sound facade (no new slot), and to
// an optional listener that tests install to hear which cues played, in order.

#include <functional>
#include <string_view>

namespace game {

class ModeCues {
 public:
  // (cue name, true for the secondary slot list).
  using Listener = std::function<void(std::string_view cue, bool secondary)>;

  ModeCues() = delete;

  // SoundApi::PlaySoundCue; the slot or -1.
  static int Play(std::string_view cue);
  // SoundApi::PlaySecondaryCue; the slot or -1.
  static int PlaySecondary(std::string_view cue);
  // Replaces the listener (empty: none).
  static void SetListener(Listener listener);
};

}  // namespace game
