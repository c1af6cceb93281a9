/*
 * Plays cues as voices of the running engine's audio runtime and keeps a record of each such voice
 * and a count of the players using each sheet. A CuePlayer picks a track, combines the sheet, cue
 * and track settings into a start request and files the new voice in the kit state. The record is
 * removed by an end event or an immediate stop, and its callbacks run at that moment. A
 * VoiceHandle carries only an id, so using it after the voice has ended finds no record and does
 * no harm to later voices' records.
 */
#include "engine/audio/CueKit.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/CuePlayer.h"
#include "engine/audio/VoiceHandle.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"

namespace engine {

namespace {

using audio::VoiceId;

// Filed from the start of a voice until it ends or is cut. The fade time is copied from the track,
// so stopping needs no access to the sheet.
struct KitVoice {
  float fadeOut = 0;
  std::vector<std::function<void()>> stopCallbacks;
  std::vector<std::function<void()>> endCallbacks;
};

// Belongs to one engine generation. Sheets are keyed by address, which stays valid because each
// counted player holds a reference to its sheet.
struct KitState {
  uint64_t generation = 0;
  Ref<CueKitSettings> settings;
  CueKit::SheetReleased onSheetReleased;
  std::unordered_map<VoiceId, KitVoice> voices;
  std::unordered_map<const CueSheetAsset*, int> players;
};

std::unique_ptr<KitState> g_kit;

// Callers pass lists already taken out of the kit state, so a callback may start or stop voices
// without changing the list being walked. A std::exception is logged and the remaining callbacks
// still run.
void RunCallbacks(std::vector<std::function<void()>>& callbacks) {
  for (auto& callback : callbacks) {
    try {
      callback();
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
}

void OnEvents(const std::vector<audio::VoiceEvent>& events);

// The kit state of the running engine; made (with the audio runtime) when create is set.
KitState* Kit(bool create) {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  // State from an earlier engine counts as absent and is replaced when create is set.
  if (g_kit && g_kit->generation == engine->Generation()) return g_kit.get();
  if (!create) return nullptr;
  audio::AudioSystem* system = audio::AudioSystem::GetOrNull();
  if (!system) return nullptr;
  g_kit = std::make_unique<KitState>();
  g_kit->generation = engine->Generation();
  const uint64_t generation = g_kit->generation;
  // The captured generation keeps a handler from touching state that belongs to another engine.
  system->AddEventHandler([generation](const std::vector<audio::VoiceEvent>& events) {
    if (g_kit && g_kit->generation == generation) OnEvents(events);
  });
  // The state goes before the runtime stops its voices, so voices cut by engine shutdown run no
  // callbacks.
  system->AddShutdownStep([generation] {
    if (g_kit && g_kit->generation == generation) g_kit.reset();
  });
  return g_kit.get();
}

void OnEvents(const std::vector<audio::VoiceEvent>& events) {
  for (const audio::VoiceEvent& event : events) {
    // Checked again for each event, because a callback of the previous one may have led to the
    // state being dropped.
    if (!g_kit) return;
    auto it = g_kit->voices.find(event.id);
    // Voices started outside the kit, such as those of AudioSource, report here too but have no
    // record.
    if (it == g_kit->voices.end()) continue;
    // Removed before the callbacks run: they may add voices to the map, and a nested stop of this
    // id finds nothing to run twice.
    KitVoice voice = std::move(it->second);
    g_kit->voices.erase(it);
    // A voice that plays out runs its end callbacks and then its stop callbacks; one that was
    // stopped runs only the latter.
    if (event.natural) RunCallbacks(voice.endCallbacks);
    RunCallbacks(voice.stopCallbacks);
  }
}

// With a fade-out time of 0.5 and fade set, the record stays until OnEvents sees the voice end.
// With fade unset or a time of 0, the stop callbacks run inside this call, and a later event for
// the id is ignored.
void StopVoice(VoiceId id, bool fade) {
  KitState* kit = Kit(false);
  audio::AudioSystem* system = audio::AudioSystem::TryGet();
  if (!kit || !system) return;
  auto it = kit->voices.find(id);
  if (it == kit->voices.end()) return;
  const float fadeSeconds = fade ? it->second.fadeOut : 0.0f;
  system->Voices().Stop(id, fadeSeconds);
  if (fadeSeconds > 0) return;  // the stop callbacks run when the fade-out ends
  KitVoice voice = std::move(it->second);
  kit->voices.erase(it);
  RunCallbacks(voice.stopCallbacks);
}

}  // namespace

// [SECTION] CueKit

void CueKit::Setup(const Ref<CueKitSettings>& settings, SheetReleased onSheetReleased) {
  KitState* kit = Kit(true);
  if (!kit) return;
  // Repeating the same non-null settings changes nothing, so the release callback given first
  // stays in place.
  if (kit->settings && kit->settings == settings) return;
  kit->settings = settings;
  kit->onSheetReleased = std::move(onSheetReleased);
}

CueKitSettings* CueKit::Settings() {
  KitState* kit = Kit(false);
  return kit ? kit->settings.Get() : nullptr;
}

int CueKit::ActiveVoiceCount() {
  KitState* kit = Kit(false);
  return kit ? static_cast<int>(kit->voices.size()) : 0;
}

int CueKit::PlayerCount(const CueSheetAsset& sheet) {
  KitState* kit = Kit(false);
  if (!kit) return 0;
  auto it = kit->players.find(&sheet);
  return it == kit->players.end() ? 0 : it->second;
}

// [SECTION] VoiceHandle

void VoiceHandle::Pause() const {
  if (auto* system = audio::AudioSystem::TryGet()) system->Voices().SetPaused(m_id, true);
}

void VoiceHandle::Resume() const {
  if (auto* system = audio::AudioSystem::TryGet()) system->Voices().SetPaused(m_id, false);
}

audio::VoiceState VoiceHandle::State() const {
  auto* system = audio::AudioSystem::TryGet();
  return system ? system->Voices().State(m_id) : audio::VoiceState::Stopped;
}

void VoiceHandle::SetVolume(float factor) const {
  if (std::isnan(factor)) return;  // clamping keeps NaN: it would reach the samples
  if (auto* system = audio::AudioSystem::TryGet()) system->Voices().SetVolumeFactor(m_id, Mathf::Clamp01(factor));
}

void VoiceHandle::Stop(bool fade) const { StopVoice(m_id, fade); }

// A callback added after the voice's record is gone is dropped without being run.
void VoiceHandle::AddStopCallback(std::function<void()> callback) const {
  KitState* kit = Kit(false);
  if (!kit) return;
  auto it = kit->voices.find(m_id);
  if (it != kit->voices.end()) it->second.stopCallbacks.push_back(std::move(callback));
}

void VoiceHandle::AddEndCallback(std::function<void()> callback) const {
  KitState* kit = Kit(false);
  if (!kit) return;
  auto it = kit->voices.find(m_id);
  if (it != kit->voices.end()) it->second.endCallbacks.push_back(std::move(callback));
}

// [SECTION] CuePlayer

CuePlayer::CuePlayer(Ref<CueSheetAsset> sheet, std::string_view cueName)
    : CuePlayer(sheet, sheet ? sheet->Sheet().IndexOfCue(cueName) : -1) {}

// A player with a bad cue index still counts as a user of its sheet, so Dispose has to release it
// like any other. The generation is remembered so that the count is given back only to the state
// that took it.
CuePlayer::CuePlayer(Ref<CueSheetAsset> sheet, int cueIndex) : m_sheet(std::move(sheet)) {
  if (!m_sheet) {
    Log::Error("CueKit: a cue player needs a cue sheet");
    m_disposed = true;
    return;
  }
  if (cueIndex < 0 || cueIndex >= static_cast<int>(m_sheet->Sheet().cues.size())) {
    Log::Error(fmt::format("CueKit: sheet '{}' has no such cue (index {})", m_sheet->Sheet().name, cueIndex));
  } else {
    m_cueIndex = cueIndex;
  }
  if (KitState* kit = Kit(true)) {
    ++kit->players[m_sheet.Raw()];
    m_kitGeneration = kit->generation;
  }
}

CuePlayer::~CuePlayer() { Dispose(); }

VoiceHandle CuePlayer::Play(bool forceLoop) {
  if (m_disposed || m_cueIndex < 0) return {};
  const Cue& cue = m_sheet->Sheet().cues[m_cueIndex];
  if (cue.tracks.empty()) return {};
  const int count = static_cast<int>(cue.tracks.size());
  // Outside random play the counter wraps around: with three tracks, counter values 0, 1, 2, 3
  // give tracks 0, 1, 2, 0. Random picks and plays by track name leave the counter alone.
  const int track = cue.playType == CuePlayType::Random ? Random::Range(0, count)
                                                         : static_cast<int>(m_nextTrack++ % static_cast<uint32_t>(count));
  return PlayTrack(track, forceLoop);
}

VoiceHandle CuePlayer::Play(std::string_view trackName, bool forceLoop) {
  if (m_disposed || m_cueIndex < 0) return {};
  const int track = m_sheet->Sheet().cues[m_cueIndex].IndexOfTrack(trackName);
  if (track < 0) return {};
  return PlayTrack(track, forceLoop);
}

VoiceHandle CuePlayer::PlayTrack(int trackIndex, bool forceLoop) {
  // Comes before TryGet because making the kit state also makes the audio runtime.
  KitState* kit = Kit(true);
  audio::AudioSystem* system = audio::AudioSystem::TryGet();
  if (!kit || !system) return {};
  const CueSheet& sheet = m_sheet->Sheet();
  const Cue& cue = sheet.cues[m_cueIndex];
  const CueTrack& track = cue.tracks[trackIndex];
  if (!track.clip) return {};
  audio::VoiceStart start;
  start.frames = track.clip->Frames();
  // The three levels multiply: a sheet at 0.5, a cue at 0.8 and a track at 0.5 start the voice at
  // 0.2. Pitch combines the same way.
  start.volume = sheet.volume * cue.volume * track.volume;
  start.pitch = sheet.pitch * cue.pitch * track.pitch;
  start.loop = forceLoop || track.loop;
  if (kit->settings) start.groupGain = kit->settings->CategoryGain(cue.category);
  const VoiceId id = system->Voices().Start(start);
  KitVoice voice;
  voice.fadeOut = track.fadeOutTime;
  // Filed right after the start, so callbacks added through the returned handle find the record.
  kit->voices.emplace(id, std::move(voice));
  // Forget voices that have stopped, so the list stays as long as the voices alive.
  std::erase_if(m_voices, [kit](VoiceId v) { return !kit->voices.contains(v); });
  m_voices.push_back(id);
  return VoiceHandle(id);
}

void CuePlayer::Stop(bool fade) {
  // Takes the list out first, since StopVoice can run callbacks that play or stop on this same
  // player.
  const std::vector<VoiceId> voices = std::move(m_voices);
  m_voices.clear();
  for (VoiceId id : voices) StopVoice(id, fade);
}

void CuePlayer::Dispose() {
  if (m_disposed) return;
  // Voices with a fade-out time keep sounding after the player is gone; their records live in the
  // kit state, not here.
  Stop(true);
  m_disposed = true;
  KitState* kit = Kit(false);
  // Under another engine the counts start afresh, and this player was never part of them.
  if (!kit || kit->generation != m_kitGeneration || m_kitGeneration == 0) return;
  auto it = kit->players.find(m_sheet.Raw());
  if (it == kit->players.end()) return;
  // With two players on a sheet, the first Dispose leaves a count of 1 and returns; the second
  // reaches 0 and reports the sheet as released.
  if (--it->second > 0) return;
  kit->players.erase(it);
  if (kit->onSheetReleased) {
    // Local copies keep the sheet and the function alive during the call, even if the callback
    // destroys this player or calls Setup with a new function.
    Ref<CueSheetAsset> keep = m_sheet;
    const CueKit::SheetReleased callback = kit->onSheetReleased;
    try {
      callback(*keep.Raw());
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
}

}  // namespace engine
