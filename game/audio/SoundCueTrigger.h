#pragma once
// SoundCueTrigger: plays its cue on an SE slot when asked (buttons, scene events).

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class SoundCueTrigger final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(SoundCueTrigger)

  void SetCueName(std::string name) { m_cueName = std::move(name); }
  // SoundApi::PlaySoundCue of the cue, no new slot; the slot index or -1.
  int Play();

  void Reflect(engine::Reflector& r) override;

 private:
  std::string m_cueName;
};

}  // namespace game
