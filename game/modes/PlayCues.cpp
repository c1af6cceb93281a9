/*
 * Sends each cue to the installed sink, or to the sound facade while none is set. The sink is
 * looked up on every call, so a change applies from the next cue.
 */
#include "game/modes/PlayCues.h"

#include <string>
#include <utility>

#include "engine/core/StaticState.h"
#include "engine/task/Task.h"
#include "game/audio/SoundApi.h"

namespace game {
namespace {

IPlayCueSink*& Sink() {
  static IPlayCueSink* sink = nullptr;
  // Registers the reset once, on first use, so a static reset also drops the sink.
  static const bool registered = [] {
    engine::RegisterStaticReset([] { Sink() = nullptr; });
    return true;
  }();
  (void)registered;
  return sink;
}

// Takes the cue as an owned string because the caller's view may be gone once the stop has been
// awaited.
engine::Task<> SwitchBgmAsync(std::string cue) {
  co_await SoundApi::StopBgmAsync(1.0f);
  SoundApi::PlayBgm(cue);
}

}  // namespace

int PlayCues::Play(std::string_view cue) { return Sink() ? Sink()->Play(cue) : SoundApi::PlaySoundCue(cue); }

int PlayCues::PlaySecondary(std::string_view cue) {
  return Sink() ? Sink()->PlaySecondary(cue) : SoundApi::PlaySecondaryCue(cue);
}

bool PlayCues::OnSecondaryEnd(int slot, std::function<void()> callback) {
  if (Sink()) return Sink()->OnSecondaryEnd(slot, std::move(callback));
  return SoundApi::OnSecondaryCueEnd(slot, std::move(callback));
}

void PlayCues::SwitchBgm(std::string_view cue) {
  if (Sink()) {
    Sink()->PlayBgm(cue);
    return;
  }
  SwitchBgmAsync(std::string(cue)).Forget();
}

void PlayCues::SetSink(IPlayCueSink* sink) { Sink() = sink; }

}  // namespace game
