/*
 * Hands each cue name to the one stored listener, if set, before the sound facade is called, so
 * the listener also hears cues that get no slot.
 */
#include "game/modes/ModeCues.h"

#include <utility>

#include "game/audio/SoundApi.h"

namespace game {
namespace {
// A function-local static is built on first call, so it is ready even during static
// initialisation.
ModeCues::Listener& StoredListener() {
  static ModeCues::Listener listener;
  return listener;
}
}  // namespace

int ModeCues::Play(std::string_view cue) {
  if (StoredListener()) StoredListener()(cue, false);
  return SoundApi::PlaySoundCue(cue);
}

int ModeCues::PlaySecondary(std::string_view cue) {
  if (StoredListener()) StoredListener()(cue, true);
  return SoundApi::PlaySecondaryCue(cue);
}

void ModeCues::SetListener(Listener listener) { StoredListener() = std::move(listener); }

}  // namespace game
