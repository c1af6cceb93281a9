#include "engine/core/TypeRegistry.h"
#include "game/audio/SoundApi.h"
#include "game/audio/SoundCueNames.h"
#include "game/boot/GameBootstrap.h"
#include "game/gameplay/GameplayCues.h"

namespace engine {

void RegisterTypes_game_boot() {
  TypeRegistry::Register<game::GameBootstrap>("GameBootstrap");
  // The gameplay objects' cues go through the sound facade, with no new voice slot.
  game::GameplayCues::SetPlayer([](game::GameplayCue cue) {
    return game::SoundApi::PlaySoundCue(cue == game::GameplayCue::WaterSplash ? game::SoundCueNames::WaterSplash
                                                                               : game::SoundCueNames::Poke);
  });
}

}  // namespace engine
