/*
 * Passes sound requests to the scene's SoundManager and holds no playback state itself. Calls that
 * need the manager look it up afresh, so no pointer to it is kept between scenes. The shorter play
 * overloads funnel into the fullest one, which tells the observer first and the manager second, so
 * one request is reported once. SE and secondary calls share the manager's slot functions and
 * differ in the SlotList they pass. The state kept here is the observer and a stored integer, both
 * cleared by static resets; the flags live in PlayerPrefs.
 */
#include "game/audio/SoundApi.h"

#include "engine/assets/PlayerPrefs.h"
#include "engine/core/StaticState.h"
#include "engine/task/WhenAll.h"

namespace game {

namespace {
int32_t& StoredValueSlot() {
  static int32_t value = 0;
  // The comma expression registers the reset and yields true, so the static's one-time
  // initialisation registers it on the first call only. The lambda calls this function again, so
  // it must not run before that initialisation has finished.
  static const bool reset = (engine::RegisterStaticReset([] { StoredValueSlot() = 0; }), true);
  (void)reset;
  return value;
}
std::function<void(std::string_view)>& PlayObserver() {
  static std::function<void(std::string_view)> observer;
  // Registered once in the same way; the reset drops the observer together with whatever it
  // captured.
  static const bool reset = (engine::RegisterStaticReset([] { PlayObserver() = nullptr; }), true);
  (void)reset;
  return observer;
}
void NotePlay(std::string_view cueName) {
  if (const auto& observer = PlayObserver()) observer(cueName);
}
}  // namespace

void SoundApi::SetPlayObserver(std::function<void(std::string_view cueName)> observer) {
  PlayObserver() = std::move(observer);
}

int SoundApi::PlaySoundCue(std::string_view cueName, bool allowNewSlot) {
  // The empty track name makes the manager choose the sheet by cue; the false is forceLoop.
  return PlaySoundCue(cueName, {}, false, allowNewSlot);
}

int SoundApi::PlaySoundCue(std::string_view cueName, bool forceLoop, bool allowNewSlot) {
  return PlaySoundCue(cueName, {}, forceLoop, allowNewSlot);
}

int SoundApi::PlaySoundCue(std::string_view cueName, std::string_view trackName, bool forceLoop, bool allowNewSlot) {
  NotePlay(cueName);
  SoundManager* m = SoundManager::Instance();
  // -1 stands for a missing manager as well as for the manager's own refusals, such as an unknown
  // cue or no free slot.
  return m ? m->Play(cueName, trackName, forceLoop, allowNewSlot) : -1;
}

void SoundApi::StopSoundCue(int slot) {
  if (SoundManager* m = SoundManager::Instance()) m->StopSlot(slot, SlotList::Se);
}
void SoundApi::StopAllSoundCues() {
  if (SoundManager* m = SoundManager::Instance()) m->StopAllSlots(SlotList::Se);
}
void SoundApi::PauseSoundCue(int slot) {
  if (SoundManager* m = SoundManager::Instance()) m->PauseSlot(slot, SlotList::Se);
}
void SoundApi::ResumeSoundCue(int slot) {
  if (SoundManager* m = SoundManager::Instance()) m->ResumeSlot(slot, SlotList::Se);
}
void SoundApi::PauseAllSoundCues() {
  if (SoundManager* m = SoundManager::Instance()) m->PauseAllSlots(SlotList::Se);
}
void SoundApi::ResumeAllSoundCues() {
  if (SoundManager* m = SoundManager::Instance()) m->ResumeAllSlots(SlotList::Se);
}
bool SoundApi::IsAnySoundCuePlaying() {
  SoundManager* m = SoundManager::Instance();
  return m && m->IsAnyPlaying(SlotList::Se);
}

int SoundApi::PlaySecondaryCue(std::string_view cueName, bool allowNewSlot) {
  NotePlay(cueName);
  SoundManager* m = SoundManager::Instance();
  return m ? m->PlaySecondary(cueName, allowNewSlot) : -1;
}
bool SoundApi::OnSecondaryCueEnd(int slot, std::function<void()> callback) {
  SoundManager* m = SoundManager::Instance();
  return m && m->OnSecondaryCueEnd(slot, std::move(callback));
}
void SoundApi::StopSecondaryCue(int slot) {
  if (SoundManager* m = SoundManager::Instance()) m->StopSlot(slot, SlotList::Secondary);
}
void SoundApi::StopAllSecondaryCues() {
  if (SoundManager* m = SoundManager::Instance()) m->StopAllSlots(SlotList::Secondary);
}
void SoundApi::PauseSecondaryCue(int slot) {
  if (SoundManager* m = SoundManager::Instance()) m->PauseSlot(slot, SlotList::Secondary);
}
void SoundApi::ResumeSecondaryCue(int slot) {
  if (SoundManager* m = SoundManager::Instance()) m->ResumeSlot(slot, SlotList::Secondary);
}
void SoundApi::PauseAllSecondaryCues() {
  if (SoundManager* m = SoundManager::Instance()) m->PauseAllSlots(SlotList::Secondary);
}
void SoundApi::ResumeAllSecondaryCues() {
  if (SoundManager* m = SoundManager::Instance()) m->ResumeAllSlots(SlotList::Secondary);
}
bool SoundApi::IsAnySecondaryCuePlaying() {
  SoundManager* m = SoundManager::Instance();
  return m && m->IsAnyPlaying(SlotList::Secondary);
}

void SoundApi::PlayBgm(std::string_view cueName, bool force) { PlayBgm(cueName, {}, force); }
void SoundApi::PlayBgm(std::string_view cueName, std::string_view trackName, bool force) {
  NotePlay(cueName);
  if (SoundManager* m = SoundManager::Instance()) m->PlayBgm(cueName, trackName, force);
}
void SoundApi::StopBgm() {
  if (SoundManager* m = SoundManager::Instance()) m->StopBgm();
}
engine::Task<> SoundApi::StopBgmAsync(float seconds) {
  // CompletedAsync ignores the duration, so this await adds no delay before the stop.
  co_await CompletedAsync(seconds);
  StopBgm();
}
void SoundApi::PauseBgm() {
  if (SoundManager* m = SoundManager::Instance()) m->PauseBgm();
}
void SoundApi::ResumeBgm() {
  if (SoundManager* m = SoundManager::Instance()) m->ResumeBgm();
}
std::string SoundApi::CurrentBgmName() {
  SoundManager* m = SoundManager::Instance();
  return m ? m->CurrentBgmName() : std::string();
}

bool SoundApi::HasCue(std::string_view cueName) {
  SoundManager* m = SoundManager::Instance();
  return m && m->HasCue(cueName);
}

engine::Task<> SoundApi::InitializeAsync(std::vector<std::string> sheetNames) {
  // Every load starts before any is awaited; each handles its own failure.
  std::vector<engine::Task<>> loads;
  loads.reserve(sheetNames.size());
  // The views passed here point into sheetNames, which dies when this plain function returns. That
  // works because the manager copies the name into its entry before it hands back a task.
  for (const std::string& name : sheetNames) loads.push_back(LoadCueSheetAsync(name));
  return engine::WhenAll(std::move(loads));
}

engine::Task<> SoundApi::LoadCueSheetAsync(std::string_view sheetName) {
  SoundManager* m = SoundManager::Instance();
  return m ? m->LoadCueSheetAsync(sheetName) : engine::Task<>::CompletedTask();
}

void SoundApi::UnloadCueSheet(std::string_view sheetName) {
  if (SoundManager* m = SoundManager::Instance()) m->UnloadCueSheet(sheetName);
}

const std::vector<SoundManager::EntryPtr>& SoundApi::CueSheets() {
  // The function returns a reference, so the empty answer needs an object that outlives the call.
  static const std::vector<SoundManager::EntryPtr> none;
  SoundManager* m = SoundManager::Instance();
  return m ? m->CueSheets() : none;
}

void SoundApi::SetVolume1(float volume) {
  if (SoundManager* m = SoundManager::Instance()) {
    // Both parameters get the same level: 0.5 puts BgmVolume and MovieVolume at about -6 dB.
    for (std::string_view parameter : Volume1Parameters) m->SetVolume(parameter, volume);
  }
}
void SoundApi::SetVolume2(float volume) {
  if (SoundManager* m = SoundManager::Instance()) m->SetVolume(Volume2Parameter, volume);
}
void SoundApi::SetVolume3(float volume) {
  if (SoundManager* m = SoundManager::Instance()) m->SetVolume(Volume3Parameter, volume);
}
bool SoundApi::TrySetVolume1(float volume) {
  SoundManager* m = SoundManager::Instance();
  if (!m) return false;
  // This answer is dropped, and the second parameter is set whatever it was. A false result can
  // also mean a NaN volume or no mixer, since SetVolume refuses both.
  m->SetVolume(Volume1Parameters[0], volume);
  return m->SetVolume(Volume1Parameters[1], volume);
}

std::string SoundApi::ComposedCueName(std::string_view first, std::string_view second) {
  // The parts "A" and "B" give "Composed_A_B"; an empty second part still leaves the separator, as
  // in "Composed_A_".
  std::string name(ComposedCuePrefix);
  name.append(first).append(ComposedCueSeparator).append(second);
  return name;
}
int SoundApi::PlayComposedSecondaryCue(std::string_view first, std::string_view second, bool allowNewSlot) {
  return PlaySecondaryCue(ComposedCueName(first, second), allowNewSlot);
}

engine::Task<> SoundApi::CompletedAsync(float seconds) {
  (void)seconds;
  co_await engine::Task<>::CompletedTask();
}

// The default of 1 makes a key that was never written read as on; any nonzero stored number counts
// as on too.
bool SoundApi::SoundFlag1() { return engine::PlayerPrefs::GetInt(SoundFlag1Key, 1) != 0; }
void SoundApi::SetSoundFlag1(bool on) { engine::PlayerPrefs::SetInt(SoundFlag1Key, on ? 1 : 0); }
bool SoundApi::SoundFlag2() { return engine::PlayerPrefs::GetInt(SoundFlag2Key, 1) != 0; }
void SoundApi::SetSoundFlag2(bool on) { engine::PlayerPrefs::SetInt(SoundFlag2Key, on ? 1 : 0); }
bool SoundApi::SoundFlag3() { return engine::PlayerPrefs::GetInt(SoundFlag3Key, 1) != 0; }
void SoundApi::SetSoundFlag3(bool on) { engine::PlayerPrefs::SetInt(SoundFlag3Key, on ? 1 : 0); }

int32_t SoundApi::StoredValue() noexcept { return StoredValueSlot(); }
void SoundApi::SetStoredValue(int32_t value) { StoredValueSlot() = value; }

}  // namespace game
