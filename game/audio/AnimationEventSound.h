#pragma once
// AnimationEventSound: receives animation events whose string parameter is a cue name and plays
// the cue (SE, or secondary through the scene's manager), without a new slot.

#include <string_view>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class AnimationEventSound final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(AnimationEventSound)

  // SoundApi::PlaySoundCue of the cue; the SE slot index or -1.
  int PlayCue(std::string_view cueName);
  // The scene manager's PlaySecondary of the cue; the secondary slot index or -1.
  int PlaySecondaryCue(std::string_view cueName);
};

}  // namespace game
