/*
 * Starts one reflected BGM name at Start and, if the teardown flag is set, stops whatever BGM is
 * current in OnDestroy, even one that another caller started.
 */
#include "game/audio/SceneBgmPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "game/audio/SoundApi.h"
#include "game/audio/SoundCueNames.h"

namespace game {

SceneBgmPlayer::SceneBgmPlayer() : m_bgmName(SoundCueNames::FrontEndBgm) {}

void SceneBgmPlayer::Start() {
  if (m_bgmName.empty()) {
    engine::Log::Warning("SceneBgmPlayer: no BGM name is set");
    return;
  }
  // This goes straight to the manager, so SoundApi's play observer does not hear of it.
  if (SoundManager* manager = SoundManager::Instance()) manager->PlayBgm(m_bgmName, {}, false);
}

void SceneBgmPlayer::OnDestroy() {
  if (m_stopBgmOnTeardown) SoundApi::StopBgm();
}

void SceneBgmPlayer::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_bgmName", m_bgmName);
  r.Field("m_stopBgmOnTeardown", m_stopBgmOnTeardown);
}

}  // namespace game
