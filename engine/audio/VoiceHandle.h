#pragma once
// VoiceHandle: the cue kit's handle of one voice started by a cue player. It carries the voice's
// id (slot and generation): a handle of a voice that has stopped reads as Stopped and ignores
// every call. A default handle is none.

#include <functional>

#include "engine/audio/VoiceEngine.h"

namespace engine {

class VoiceHandle {
 public:
  VoiceHandle() = default;
  explicit VoiceHandle(audio::VoiceId id) : m_id(id) {}

  // False for the none handle (a play that started nothing).
  bool IsValid() const noexcept { return m_id != audio::NoVoice; }
  audio::VoiceId Id() const noexcept { return m_id; }

  void Pause() const;
  void Resume() const;
  // Playing, Paused or Stopped.
  audio::VoiceState State() const;
  // Sets the voice's volume factor (0 to 1, clamped); NaN leaves it as it was.
  void SetVolume(float factor) const;
  // Stops the voice: fade true fades out over the track's fade-out time when it has one (its stop
  // callbacks then run in a later kit update); otherwise it stops now and they run before this returns.
  void Stop(bool fade) const;
  // Runs once when the voice stops for any reason, its natural end included. On a stopped voice: never.
  void AddStopCallback(std::function<void()> callback) const;
  // Runs when a voice that does not loop reaches its natural end, just before its stop callbacks.
  void AddEndCallback(std::function<void()> callback) const;

  friend bool operator==(const VoiceHandle&, const VoiceHandle&) = default;

 private:
  audio::VoiceId m_id = audio::NoVoice;
};

}  // namespace engine
