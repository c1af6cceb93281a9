#pragma once
// PlayCues: how the play states play their sounds: through the sound facade, or through a sink that
// a test installs to hear which cues played and to decide whether a secondary cue plays and when it
// ends. Main thread only.

#include <functional>
#include <string_view>

namespace game {

class IPlayCueSink {
 public:
  virtual ~IPlayCueSink() = default;
  virtual int Play(std::string_view cue) = 0;
  virtual int PlaySecondary(std::string_view cue) = 0;
  virtual bool OnSecondaryEnd(int slot, std::function<void()> callback) = 0;
  virtual void PlayBgm(std::string_view cue) = 0;
};

class PlayCues {
 public:
  PlayCues() = delete;
  // SoundApi::PlaySoundCue (no new slot); the slot or -1.
  static int Play(std::string_view cue);
  // SoundApi::PlaySecondaryCue (no new slot); the slot or -1.
  static int PlaySecondary(std::string_view cue);
  // SoundApi::OnSecondaryCueEnd: false when the slot is not one (the cue did not play).
  static bool OnSecondaryEnd(int slot, std::function<void()> callback);
  // SoundApi::StopBgmAsync, then SoundApi::PlayBgm of the cue once it has stopped (not awaited).
  static void SwitchBgm(std::string_view cue);
  // Replaces the sound facade by sink (null: the facade again); the sink must outlive its use.
  static void SetSink(IPlayCueSink* sink);
};

}  // namespace game
