#pragma once
// AudioSource: a component that plays one clip: volume,
// mute, loop, and the mixer group it outputs to (a mixer and a group name). It plays through the
// same voices as the cue kit; disabling or destroying it stops its voice.

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/VoiceEngine.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class AudioSource final : public MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(AudioSource)

  const Ref<AudioClip>& Clip() const noexcept { return m_clip; }
  void SetClip(Ref<AudioClip> clip) { m_clip = std::move(clip); }
  float Volume() const noexcept { return m_volume; }
  // 0 to 1 (clamped); applies to the playing voice at once.
  void SetVolume(float volume);
  bool Mute() const noexcept { return m_mute; }
  void SetMute(bool mute);
  bool Loop() const noexcept { return m_loop; }
  // Applies from the next Play.
  void SetLoop(bool loop) { m_loop = loop; }
  // The group the source outputs to; no mixer (or an unknown group) plays at unity gain.
  const Ref<AudioMixer>& OutputMixer() const noexcept { return m_outputMixer; }
  const std::string& OutputGroup() const noexcept { return m_outputGroup; }
  void SetOutput(Ref<AudioMixer> mixer, std::string group);

  // Plays the clip from its start (stopping what played before); nothing without a clip.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // True while the clip plays or is paused.
  bool IsPlaying() const;

  void Reflect(Reflector& r) override;

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ApplyVolume();

  Ref<AudioClip> m_clip;
  float m_volume = 1.0f;
  bool m_mute = false;
  bool m_loop = false;
  Ref<AudioMixer> m_outputMixer;
  std::string m_outputGroup;
  audio::VoiceId m_voice = audio::NoVoice;
};

}  // namespace engine
