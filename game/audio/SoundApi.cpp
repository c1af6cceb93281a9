#include "game/audio/SoundApi.h"

namespace game {

int SoundApi::PlaySoundCue(std::string_view cueName, bool allowNewSlot) {
  return PlaySoundCue(cueName, {}, false, allowNewSlot);
}

int SoundApi::PlaySoundCue(std::string_view cueName, bool forceLoop, bool allowNewSlot) {
  return PlaySoundCue(cueName, {}, forceLoop, allowNewSlot);
}

int SoundApi::PlaySoundCue(std::string_view cueName, std::string_view trackName, bool forceLoop, bool allowNewSlot) {
  SoundManager* m = SoundManager::Instance();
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
  if (SoundManager* m = SoundManager::Instance()) m->PlayBgm(cueName, trackName, force);
}
void SoundApi::StopBgm() {
  if (SoundManager* m = SoundManager::Instance()) m->StopBgm();
}
SoundTask SoundApi::StopBgmAsync(float seconds) {
  (void)seconds;
  StopBgm();
  return SoundTask::Completed();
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

SoundTask SoundApi::InitializeAsync(const std::vector<std::string>& sheetNames) {
  std::vector<SoundTask> loads;
  loads.reserve(sheetNames.size());
  for (const std::string& name : sheetNames) loads.push_back(LoadCueSheetAsync(name));
  return SoundTask::WhenAll(loads);
}

SoundTask SoundApi::LoadCueSheetAsync(std::string_view sheetName) {
  SoundManager* m = SoundManager::Instance();
  return m ? m->LoadCueSheetAsync(sheetName) : SoundTask::Completed();
}

void SoundApi::UnloadCueSheet(std::string_view sheetName) {
  if (SoundManager* m = SoundManager::Instance()) m->UnloadCueSheet(sheetName);
}

const std::vector<SoundManager::EntryPtr>& SoundApi::CueSheets() {
  static const std::vector<SoundManager::EntryPtr> none;
  SoundManager* m = SoundManager::Instance();
  return m ? m->CueSheets() : none;
}

void SoundApi::SetVolume1(float volume) {
  if (SoundManager* m = SoundManager::Instance()) {
    for (std::string_view parameter : Volume1Parameters) m->SetVolume(parameter, volume);
  }
}
void SoundApi::SetVolume2(float volume) {
  if (SoundManager* m = SoundManager::Instance()) m->SetVolume(Volume2Parameter, volume);
}
void SoundApi::SetVolume3(float volume) {
  if (SoundManager* m = SoundManager::Instance()) m->SetVolume(Volume3Parameter, volume);
}

}  // namespace game
