/*
 * Plays a clip through a single voice of the shared VoiceEngine, of which the component keeps only
 * the id. Clip, loop flag and mixer group are read when Play starts the voice, whereas volume and
 * mute reach a playing voice through ApplyVolume. Only Play may create the audio runtime; the
 * other calls do nothing when there is none.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflector.h"

namespace engine {

void AudioSource::SetVolume(float volume) {
  m_volume = Mathf::Clamp01(volume);
  ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
  m_mute = mute;
  ApplyVolume();
}

// Takes effect at the next Play, which looks up the group's gain cell.
void AudioSource::SetOutput(Ref<AudioMixer> mixer, std::string group) {
  m_outputMixer = std::move(mixer);
  m_outputGroup = std::move(group);
}

// Muting sends a factor of 0 but keeps m_volume, so a source at 0.4 returns to 0.4 when unmuted.
void AudioSource::ApplyVolume() {
  if (auto* system = audio::AudioSystem::TryGet()) system->Voices().SetVolumeFactor(m_voice, m_mute ? 0.0f : m_volume);
}

void AudioSource::Play() {
  Stop();
  if (!m_clip) return;
  audio::AudioSystem* system = audio::AudioSystem::GetOrNull();
  if (!system) return;
  audio::VoiceStart start;
  start.frames = m_clip->Frames();
  start.loop = m_loop;
  if (m_outputMixer) {
    const int group = m_outputMixer->FindGroup(m_outputGroup);
    if (group >= 0) start.groupGain = m_outputMixer->GainCell(group);
  }
  m_voice = system->Voices().Start(start);
  // The start request carries no source volume, so it is sent once the voice has an id.
  ApplyVolume();
}

void AudioSource::Stop() {
  if (auto* system = audio::AudioSystem::TryGet()) system->Voices().Stop(m_voice, 0.0f);
  // Forgetting the id keeps later calls from addressing the old voice.
  m_voice = audio::NoVoice;
}

void AudioSource::Pause() {
  if (auto* system = audio::AudioSystem::TryGet()) system->Voices().SetPaused(m_voice, true);
}

void AudioSource::UnPause() {
  if (auto* system = audio::AudioSystem::TryGet()) system->Voices().SetPaused(m_voice, false);
}

bool AudioSource::IsPlaying() const {
  auto* system = audio::AudioSystem::TryGet();
  return system && system->Voices().State(m_voice) != audio::VoiceState::Stopped;
}

// The voice id is left out, as it has meaning only within the running audio runtime.
void AudioSource::Reflect(Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_clip", m_clip);
  r.Field("m_volume", m_volume);
  r.Field("m_mute", m_mute);
  r.Field("m_loop", m_loop);
  r.Field("m_outputMixer", m_outputMixer);
  r.Field("m_outputGroup", m_outputGroup);
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void RegisterTypes_engine_audio() { ENGINE_COMPONENT(AudioSource); }

}  // namespace engine
