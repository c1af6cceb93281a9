/*
 * Loads cue sheets, plays their cues on two lists of voice slots and one BGM voice, and sets mixer
 * volumes. A play finds the first registered sheet with the cue or track, takes that cue's player
 * from the sheet and stores the voice it returns; a stop callback later empties the slot or the
 * BGM fields. A sheet is registered before its load ends, and lookups by cue or track skip it
 * while its Asset is null. Unloading disposes the players, and the kit's release callback then
 * releases the handle and drops the entry. OnRegistered must come first, as it sets up the kit and
 * the slots.
 */
#include "game/audio/SoundManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/CueKit.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneManager.h"

namespace game {

using engine::CuePlayer;
using engine::Log;
using engine::Ref;
using engine::VoiceHandle;
using engine::audio::VoiceState;

namespace {

// The kit keeps one callback per runtime; it forwards to whichever manager is registered now.
void ForwardSheetReleased(engine::CueSheetAsset& asset) {
  if (SoundManager* manager = SoundManager::RawInstance()) manager->OnCueSheetNoLongerUsed(asset);
}

}  // namespace

// [SECTION] CueSheetEntry

int SoundManager::CueSheetEntry::IndexOfCue(std::string_view cueName) const {
  if (!Asset) return -1;
  return Asset->Sheet().IndexOfCue(cueName);
}

// Old players go first because they were built on the old asset. The new array has one null
// pointer per cue, in cue order, so a cue's index is also its player's index; PlayerFor fills a
// place on first play. A null asset gives an empty array.
void SoundManager::CueSheetEntry::SetAsset(Ref<engine::CueSheetAsset> asset) {
  ClearPlayers();
  Asset = std::move(asset);
  Players.emplace();
  Players->resize(Asset ? Asset->Sheet().cues.size() : 0);
}

void SoundManager::CueSheetEntry::ClearPlayers() {
  if (!Players) return;
  // Disposing may call back into the manager, which may drop this entry: work on a moved-out list.
  std::vector<std::unique_ptr<CuePlayer>> players = std::move(*Players);
  // Moving the vector out leaves the optional engaged, so it is reset before any Dispose. A nested
  // ClearPlayers then returns at once and PlayerFor refuses the sheet.
  Players.reset();
  for (auto& player : players) {
    if (player) player->Dispose();
  }
}

// [SECTION] Singleton and lifetime

SoundManager::SoundManager() : m_addressFormat(DefaultAddressFormat) {}

void SoundManager::OnReleased() {
  // Only the registered manager has players; a duplicate that removed itself has none.
  const std::vector<EntryPtr> entries = m_cueSheets;
  // The copied list shares ownership of the entries, so when disposing reaches RemoveEntry through
  // the kit's callback, neither this loop nor the entry in use is disturbed.
  for (const EntryPtr& entry : entries) entry->ClearPlayers();
  // Sheets none of whose cues played still hold their asset.
  for (const EntryPtr& entry : entries) {
    if (entry->Handle.IsValid()) entry->Handle.Release();
  }
}

void SoundManager::OnRegistered() {
  engine::CueKit::Setup(m_kitSettings, &ForwardSheetReleased);
  for (int i = 0; i < InitialSlotCount; ++i) {
    m_seSlots.emplace_back();
    m_secondarySlots.emplace_back();
  }
  m_isReady = true;
}

// [SECTION] Registry

SoundManager::CueSheetEntry* SoundManager::FindSheet(std::string_view cueName, std::string_view trackName) const {
  // With a track name the cue name plays no part in the search, so the sheet found may lack the
  // cue; PlayerFor checks that.
  return trackName.empty() ? FindSheetByCue(cueName) : FindSheetByTrack(trackName);
}

SoundManager::CueSheetEntry* SoundManager::FindSheetByCue(std::string_view cueName) const {
  // When two sheets hold the same cue, the one registered first wins.
  for (const EntryPtr& entry : m_cueSheets) {
    if (entry->Asset && entry->Asset->Sheet().IndexOfCue(cueName) >= 0) return entry.get();
  }
  return nullptr;
}

SoundManager::CueSheetEntry* SoundManager::FindSheetByTrack(std::string_view trackName) const {
  for (const EntryPtr& entry : m_cueSheets) {
    if (!entry->Asset) continue;
    for (const engine::Cue& cue : entry->Asset->Sheet().cues) {
      if (cue.IndexOfTrack(trackName) >= 0) return entry.get();
    }
  }
  return nullptr;
}

SoundManager::CueSheetEntry* SoundManager::FindCueSheetEntry(std::string_view sheetName) const {
  // Compares the name given at registration, so it also finds a sheet that is still loading.
  for (const EntryPtr& entry : m_cueSheets) {
    if (entry->Name == sheetName) return entry.get();
  }
  return nullptr;
}

bool SoundManager::HasCue(std::string_view cueName) const { return FindSheetByCue(cueName) != nullptr; }

// Takes the lowest empty slot: with slots 0 and 2 of three in use it returns 1. With all three in
// use it returns -1, or appends and returns 3 if allowNewSlot is set. Slots are emptied rather
// than erased, so the indices callers hold stay in range.
int SoundManager::FindFreeSlot(SlotList list, bool allowNewSlot) {
  std::vector<VoiceHandle>& slots = SlotsOf(list);
  for (size_t i = 0; i < slots.size(); ++i) {
    if (!slots[i].IsValid()) return static_cast<int>(i);
  }
  if (!allowNewSlot) return -1;
  slots.emplace_back();
  return static_cast<int>(slots.size()) - 1;
}

std::string SoundManager::GetAddress(std::string_view sheetName) const {
  std::string address = m_addressFormat;
  const size_t at = address.find("{0}");
  // Only the first placeholder is replaced, and 3 is its length: "cues/{0}" with the sheet "Music"
  // becomes "cues/Music".
  if (at != std::string::npos) address.replace(at, 3, sheetName);
  return address;
}

// [SECTION] Playback

CuePlayer* SoundManager::PlayerFor(CueSheetEntry& entry, std::string_view cueName) {
  const int index = entry.IndexOfCue(cueName);
  // A sheet found by a track may lack the cue; a sheet unloaded without players has no array.
  if (index < 0 || !entry.Players || index >= static_cast<int>(entry.Players->size())) return nullptr;
  std::unique_ptr<CuePlayer>& player = (*entry.Players)[index];
  // The player is made on the first play of its cue and kept until ClearPlayers; SE, secondary and
  // BGM plays of that cue share it.
  if (!player) player = std::make_unique<CuePlayer>(entry.Asset, index);
  return player.get();
}

int SoundManager::PlayOnSlot(SlotList list, CueSheetEntry* entry, std::string_view cueName,
                             std::string_view trackName, bool forceLoop, bool allowNewSlot) {
  if (!entry) return -1;
  CuePlayer* player = PlayerFor(*entry, cueName);
  if (!player) return -1;
  // The slot is secured before the voice starts, so a full list never leaves a voice running that
  // no slot refers to.
  const int slot = FindFreeSlot(list, allowNewSlot);
  if (slot < 0) return -1;
  const VoiceHandle voice = trackName.empty() ? player->Play(forceLoop) : player->Play(trackName, forceLoop);
  if (!voice.IsValid()) return -1;
  SlotsOf(list)[slot] = voice;
  Ref<SoundManager> self(this);
  // The callback captures the list and index rather than a reference to the slot, because
  // appending a slot can move the handles. The IsDestroyed test covers a voice that stops after
  // the manager is gone.
  voice.AddStopCallback([self, list, slot, voice] {
    if (self->IsDestroyed()) return;
    std::vector<VoiceHandle>& slots = self->SlotsOf(list);
    // The slot may have been given to a newer voice since; that one keeps it.
    if (slot < static_cast<int>(slots.size()) && slots[slot] == voice) slots[slot] = VoiceHandle();
  });
  return slot;
}

int SoundManager::Play(std::string_view cueName, std::string_view trackName, bool forceLoop, bool allowNewSlot) {
  return PlayOnSlot(SlotList::Se, FindSheet(cueName, trackName), cueName, trackName, forceLoop, allowNewSlot);
}

int SoundManager::Play(std::string_view cueName, bool forceLoop, bool allowNewSlot) {
  return Play(cueName, {}, forceLoop, allowNewSlot);
}

int SoundManager::PlaySecondary(std::string_view cueName, bool allowNewSlot) {
  return PlayOnSlot(SlotList::Secondary, FindSheetByCue(cueName), cueName, {}, false, allowNewSlot);
}

void SoundManager::PlayBgm(std::string_view cueName, std::string_view trackName, bool force) {
  CueSheetEntry* entry = FindSheet(cueName, trackName);
  if (!entry) {
    Log::Warning(fmt::format("SoundManager: no loaded cue sheet holds the BGM {}", cueName));
    return;
  }
  // The BGM is known by its track if one is given, otherwise by its cue. After cue "A" with track
  // "B" the current name is "B", and asking for track "B" again without force changes nothing.
  const std::string newName(trackName.empty() ? cueName : trackName);
  const std::string current = CurrentBgmName();
  if (!current.empty() && !force && current == newName) return;
  CuePlayer* player = PlayerFor(*entry, cueName);
  if (!player) return;
  const VoiceHandle voice = trackName.empty() ? player->Play(false) : player->Play(trackName, false);
  // A failed play returns before the BGM fields are touched, so the earlier BGM stays current.
  if (!voice.IsValid()) return;
  m_bgm = {std::string(cueName), std::string(trackName)};
  m_bgmVoice = voice;
  Ref<SoundManager> self(this);
  voice.AddStopCallback([self, voice] {
    if (!self->IsDestroyed()) self->OnBgmStopped(voice);
  });
}

void SoundManager::PlayBgm(std::string_view cueName, bool force) { PlayBgm(cueName, {}, force); }

void SoundManager::OnBgmStopped(VoiceHandle voice) {
  // An older BGM voice that ends after a newer one started leaves the newer one current.
  if (m_bgmVoice != voice) return;
  // Emptying the names lets the same BGM be started again without force.
  m_bgm = {};
  m_bgmVoice = VoiceHandle();
}

// Stops through the cue's player, not through m_bgmVoice. The BGM fields are not cleared here;
// that is left to OnBgmStopped, which the voice's stop callback calls.
void SoundManager::StopBgm() {
  CueSheetEntry* entry = FindSheet(m_bgm.first, m_bgm.second);
  if (!entry) {
    Log::Warning(fmt::format("SoundManager: cannot stop the BGM '{}': its cue sheet is not loaded", m_bgm.second));
    return;
  }
  const int index = entry->IndexOfCue(m_bgm.first);
  if (index < 0 || !entry->Players || index >= static_cast<int>(entry->Players->size())) return;
  // Read directly, because PlayerFor would create a player only to stop it.
  CuePlayer* player = (*entry->Players)[index].get();
  if (!player) return;
  player->Stop(false);
}

void SoundManager::PauseBgm() {
  if (m_bgmVoice.IsValid()) m_bgmVoice.Pause();
}

void SoundManager::ResumeBgm() {
  if (m_bgmVoice.IsValid()) m_bgmVoice.Resume();
}

std::string SoundManager::CurrentBgmName() const { return m_bgm.second.empty() ? m_bgm.first : m_bgm.second; }

// [SECTION] Slots

void SoundManager::StopSlot(int index, SlotList list) {
  std::vector<VoiceHandle>& slots = SlotsOf(list);
  // The -1 of a failed play may be passed in and is ignored here.
  if (index < 0 || index >= static_cast<int>(slots.size())) return;
  const VoiceHandle voice = slots[index];
  if (!voice.IsValid()) return;
  voice.SetVolume(0.0f);
  // The slot is emptied before the stop, so the stop callback finds a different handle there and
  // leaves the slot alone, even if a new voice has taken it by then.
  slots[index] = VoiceHandle();
  // A silenced voice left running would pile up under a looping cue (the aim cue).
  voice.Stop(false);
}

void SoundManager::StopAllSlots(SlotList list) {
  // The size is read on every turn and slots are reached by index, so the loop still holds if a
  // stop callback appends a slot.
  for (size_t i = 0; i < SlotsOf(list).size(); ++i) StopSlot(static_cast<int>(i), list);
}

void SoundManager::PauseSlot(int index, SlotList list) {
  const std::vector<VoiceHandle>& slots = SlotsOf(list);
  if (index < 0 || index >= static_cast<int>(slots.size())) return;
  // The handle stays in its slot during a pause, so that ResumeSlot can find the voice again.
  if (slots[index].IsValid()) slots[index].Pause();
}

void SoundManager::ResumeSlot(int index, SlotList list) {
  const std::vector<VoiceHandle>& slots = SlotsOf(list);
  if (index < 0 || index >= static_cast<int>(slots.size())) return;
  if (slots[index].IsValid()) slots[index].Resume();
}

void SoundManager::PauseAllSlots(SlotList list) {
  for (const VoiceHandle& voice : SlotsOf(list)) {
    if (voice.IsValid()) voice.Pause();
  }
}

void SoundManager::ResumeAllSlots(SlotList list) {
  for (const VoiceHandle& voice : SlotsOf(list)) {
    if (voice.IsValid()) voice.Resume();
  }
}

bool SoundManager::IsAnyPlaying(SlotList list) const {
  for (const VoiceHandle& voice : SlotsOf(list)) {
    // A voice in any state other than Stopped counts as playing.
    if (voice.IsValid() && voice.State() != VoiceState::Stopped) return true;
  }
  return false;
}

bool SoundManager::OnSecondaryCueEnd(int index, std::function<void()> callback) {
  if (index < 0 || index >= static_cast<int>(m_secondarySlots.size())) return false;
  const VoiceHandle& voice = m_secondarySlots[index];
  // On an empty slot the callback is dropped, yet the result is still true: it answers for the
  // index, not for a voice.
  if (voice.IsValid()) voice.AddEndCallback(std::move(callback));
  return true;
}

void SoundManager::SetBgmVoiceVolume(float factor) {
  // Acts on the voice and not on the mixer, so a BGM started later does not take over this factor.
  if (m_bgmVoice.IsValid()) m_bgmVoice.SetVolume(factor);
}

void SoundManager::SetSeVoiceVolumes(float factor) {
  for (const VoiceHandle& voice : m_seSlots) {
    if (voice.IsValid()) voice.SetVolume(factor);
  }
}

void SoundManager::SetSecondaryVoiceVolumes(float factor) {
  for (const VoiceHandle& voice : m_secondarySlots) {
    if (voice.IsValid()) voice.SetVolume(factor);
  }
}

// [SECTION] Volume

float SoundManager::LinearToDecibels(float linearVolume) {
  const float v = std::clamp(linearVolume, 0.0f, 1.0f);
  // A volume of 1 gives 0 dB, 0.5 about -6 dB and 0.1 gives -20 dB; the next line raises anything
  // below SilentDb, including the infinity, to SilentDb.
  float dB = 20.0f * std::log10(v);  // -inf at 0
  if (dB < engine::AudioMixer::SilentDb) dB = engine::AudioMixer::SilentDb;
  if (dB > 0.0f) dB = 0.0f;
  return dB;
}

bool SoundManager::SetVolume(std::string_view parameter, float linearVolume) {
  if (std::isnan(linearVolume)) {
    // Clamping keeps NaN, and a NaN level in the mixer turns every sample of the group into NaN.
    Log::Warning(fmt::format("SoundManager: volume NaN for '{}' ignored; the parameter keeps its value", parameter));
    return false;
  }
  if (!m_mixer) {
    Log::Warning(fmt::format("SoundManager: no mixer to set '{}' on", parameter));
    return false;
  }
  return m_mixer->SetFloat(parameter, LinearToDecibels(linearVolume));
}

// [SECTION] Loading

engine::Task<> SoundManager::LoadCueSheetAsync(std::string_view sheetName) {
  if (FindCueSheetEntry(sheetName)) return engine::Task<>::CompletedTask();
  auto entry = std::make_shared<CueSheetEntry>(std::string(sheetName));
  // Registering before the load starts means a second request for the same name finds the entry
  // and starts no second load.
  m_cueSheets.push_back(entry);
  return LoadEntryAsync(Ref<SoundManager>(this), std::move(entry));
}

// Not a member coroutine: a load that outlives its manager still ends normally, it never fails
// toward its caller.
engine::Task<> SoundManager::LoadEntryAsync(Ref<SoundManager> self, EntryPtr entry) {
  std::exception_ptr error;
  engine::CueSheetAsset* sheet = nullptr;
  try {
    // The handle is put into the entry before the await, so OnReleased can reach it while the load
    // is still running.
    entry->Handle = engine::Addressables::LoadAssetAsync<engine::CueSheetAsset>(self->GetAddress(entry->Name));
    sheet = co_await entry->Handle;
  } catch (const engine::OperationCanceledException&) {
    throw;  // play stopped while loading
  } catch (...) {
    error = std::current_exception();
  }
  // The manager may have been destroyed during the await, so this test comes before any further
  // use of it. OnReleased may have released the handle already, hence the validity test.
  if (self->IsDestroyed()) {
    if (entry->Handle.IsValid()) entry->Handle.Release();
    co_return;
  }
  if (!error && !sheet) {
    error = std::make_exception_ptr(
        engine::InvalidOperationException(fmt::format("SoundManager: cue sheet '{}' loaded as nothing", entry->Name)));
  }
  // A failure is logged and not rethrown, so the caller's task ends normally and HasCue is the way
  // to learn whether the cues arrived. Dropping the entry lets a later request try again; the
  // local pointer keeps it alive until this coroutine ends.
  if (error) {
    Log::Exception(error);
    if (entry->Handle.IsValid()) entry->Handle.Release();
    self->RemoveEntry(entry.get());
  } else {
    // From here on the cue and track lookups can see the sheet.
    entry->SetAsset(Ref<engine::CueSheetAsset>(sheet));
  }
}

void SoundManager::UnloadCueSheet(std::string_view sheetName) {
  CueSheetEntry* found = FindCueSheetEntry(sheetName);
  if (!found) {
    Log::Error(fmt::format("SoundManager: cannot unload cue sheet '{}': it is not registered", sheetName));
    return;
  }
  // Keep the entry alive: the kit's callback may drop it from the registry while its players go.
  EntryPtr entry;
  for (const EntryPtr& e : m_cueSheets) {
    if (e.get() == found) entry = e;
  }
  // The entry is not erased here; OnCueSheetNoLongerUsed does that when the kit reports the asset
  // as unused.
  entry->ClearPlayers();
}

void SoundManager::OnCueSheetNoLongerUsed(engine::CueSheetAsset& asset) {
  for (const EntryPtr& entry : m_cueSheets) {
    if (entry->Asset.Raw() == &asset && entry->Handle.IsValid()) entry->Handle.Release();
  }
  // The handle above is matched by asset, but the entry is found by the name inside the sheet, so
  // that name must equal the registered one for the entry to be removed.
  if (CueSheetEntry* entry = FindCueSheetEntry(asset.Sheet().name)) RemoveEntry(entry);
}

void SoundManager::RemoveEntry(const CueSheetEntry* entry) {
  // Compares addresses, not names, and entries still held elsewhere outlive their removal from the
  // registry.
  std::erase_if(m_cueSheets, [entry](const EntryPtr& e) { return e.get() == entry; });
}

void SoundManager::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_mixer", m_mixer);
  r.Field("m_kitSettings", m_kitSettings);
  r.Field("m_addressFormat", m_addressFormat);
  r.Field("m_videoAudioSource", m_videoAudioSource);
}

}  // namespace game
