/*
 * Forwards cue names from animation events to the sound code, primary cues through SoundApi and
 * secondary ones straight to the current SoundManager, and registers this folder's component
 * types.
 */
#include "game/audio/AnimationEventSound.h"

#include "engine/core/TypeRegistry.h"
#include "game/audio/SceneBgmPlayer.h"
#include "game/audio/SoundApi.h"
#include "game/audio/SoundCueTrigger.h"

namespace game {

int AnimationEventSound::PlayCue(std::string_view cueName) { return SoundApi::PlaySoundCue(cueName, false); }

int AnimationEventSound::PlaySecondaryCue(std::string_view cueName) {
  SoundManager* manager = SoundManager::Instance();
  // With no manager present nothing plays, and the caller gets -1.
  return manager ? manager->PlaySecondary(cueName, false) : -1;
}

}  // namespace game

namespace engine {
void RegisterTypes_game_audio() {
  TypeRegistry::Register<game::SoundManager>("SoundManager");
  TypeRegistry::Register<game::SceneBgmPlayer>("SceneBgmPlayer");
  TypeRegistry::Register<game::SoundCueTrigger>("SoundCueTrigger");
  TypeRegistry::Register<game::AnimationEventSound>("AnimationEventSound");
}
}  // namespace engine
