/*
 * Holds an enabled flag and a counter shared by all players, and sets up each player's own
 * non-looping audio source.
 */
#include "game/audio/AudioClipPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/StaticState.h"

namespace game {

namespace {
struct ClipPlayerStatics {
  bool enabled = true;
  int32_t counter = 0;
};
ClipPlayerStatics& Statics() {
  static ClipPlayerStatics statics;
  // Registers the reset once, on first use; the lambda calls Statics only later, when the
  // initialisation has finished.
  static const bool reset = (engine::RegisterStaticReset([] { Statics() = ClipPlayerStatics(); }), true);
  (void)reset;
  return statics;
}
}  // namespace

bool AudioClipPlayer::Enabled() noexcept { return Statics().enabled; }
void AudioClipPlayer::SetEnabled(bool enabled) { Statics().enabled = enabled; }
int32_t AudioClipPlayer::Counter() noexcept { return Statics().counter; }
void AudioClipPlayer::SetCounter(int32_t counter) { Statics().counter = counter; }

engine::Task<> AudioClipPlayer::InitializeAsync() {
  // Every call adds another AudioSource, so initialise a player once.
  m_source = GetGameObject()->AddComponent<engine::AudioSource>();
  m_source->SetLoop(false);
  return PrepareAsync();
}

// Has nothing to wait for, so the task is already complete.
engine::Task<> AudioClipPlayer::PrepareAsync() { return engine::Task<>::CompletedTask(); }

}  // namespace game
