#pragma once
// CueKit: the cue kit's runtime for the running engine: the settings that route cues to mixer
// groups, the voices that cue players started with their stop and end callbacks, and the count
// of players per sheet. Callbacks of voices that end by themselves (natural end, finished
// fade-out) run in the kit's update, which is the audio update of the player loop; callbacks of
// a stop without fade run at once. Main thread only.

#include <functional>

#include "engine/audio/CueKitSettings.h"
#include "engine/audio/CueSheetAsset.h"

namespace engine {

class CueKit {
 public:
  using SheetReleased = std::function<void(CueSheetAsset& sheet)>;

  // Prepares the runtime with settings and the callback for a sheet whose last player was
  // disposed; when the runtime already uses these settings, does nothing.
  static void Setup(const Ref<CueKitSettings>& settings, SheetReleased onSheetReleased);
  // The settings in use, or null before Setup.
  static CueKitSettings* Settings();
  // Voices started by cue players that have not stopped yet.
  static int ActiveVoiceCount();
  // Cue players alive for a sheet.
  static int PlayerCount(const CueSheetAsset& sheet);
};

}  // namespace engine
