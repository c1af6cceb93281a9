#pragma once
// CueSheetAsset: one cue sheet of the cue kit. A sheet is an ordered list of cues; a cue has a
// category (routed to a mixer group by the kit's settings), a volume, a pitch, a rule that picks
// its track, and an ordered list of tracks; a track plays one clip with its own volume, pitch,
// loop flag and fade-out time. Volumes and pitches multiply down sheet -> cue -> track.
//
// JSON form:
//   {"name": "se", "volume": 1, "pitch": 1, "cues": [
//     {"name": "Decide", "category": "SE", "volume": 1, "pitch": 1, "playType": "sequential",
//      "tracks": [{"name": "decide", "clip": "audio/clips/decide", "volume": 1, "pitch": 1,
//                  "loop": false, "fadeOut": 0}]}]}
// Only "name" (sheet, cue, track) and "clip" are required.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// How a cue picks the track of a play that names none.
enum class CuePlayType { Sequential, Random };

struct CueTrack {
  std::string name;
  std::string clipKey;
  Ref<AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  float fadeOutTime = 0.0f;  // seconds of the fade-out of a fading stop; 0 stops at once
};

struct Cue {
  std::string name;
  std::string category;
  float volume = 1.0f;
  float pitch = 1.0f;
  CuePlayType playType = CuePlayType::Sequential;
  std::vector<CueTrack> tracks;
  // Index of the first track of that name, or -1.
  int IndexOfTrack(std::string_view trackName) const;
};

struct CueSheet {
  std::string name;
  float volume = 1.0f;
  float pitch = 1.0f;
  std::vector<Cue> cues;
  // Index of the first cue of that name (ordinal), or -1.
  int IndexOfCue(std::string_view cueName) const;
};

class CueSheetAsset final : public Object {
 public:
  ENGINE_TYPE_NAME(CueSheetAsset)
  // Finds a clip by its key; returns null when there is none.
  using ClipResolver = std::function<Ref<AudioClip>(std::string_view key)>;

  explicit CueSheetAsset(CueSheet sheet);

  // Parses the JSON form and resolves every track's clip. Throws ArgumentException naming the
  // sheet, cue and track on malformed text, a missing field or a clip the resolver lacks.
  static Ref<CueSheetAsset> FromJson(std::string_view json, const ClipResolver& clips);

  const CueSheet& Sheet() const noexcept { return m_sheet; }

 private:
  CueSheet m_sheet;
};

}  // namespace engine
