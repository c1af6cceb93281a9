/*
 * Hands one reflected cue name to SoundApi on each Play and keeps neither slot nor voice
 * afterwards.
 */
#include "game/audio/SoundCueTrigger.h"

#include "engine/core/Reflector.h"
#include "game/audio/SoundApi.h"

namespace game {

int SoundCueTrigger::Play() { return SoundApi::PlaySoundCue(m_cueName, false); }

void SoundCueTrigger::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_cueName", m_cueName);
}

}  // namespace game
