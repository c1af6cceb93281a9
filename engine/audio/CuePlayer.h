#pragma once
// CuePlayer: the cue kit's player of one cue of one sheet. Every play starts one voice and
// returns its handle (none when the cue, or the named track, does not exist; the kit logs an
// invalid cue once, when the player is made). While a player exists, the kit counts its sheet as
// used; disposing the last player of a sheet calls the kit's sheet-released callback before
// Dispose returns.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio/CueSheetAsset.h"
#include "engine/audio/VoiceHandle.h"

namespace engine {

class CuePlayer {
 public:
  // A player of the first cue of that name.
  CuePlayer(Ref<CueSheetAsset> sheet, std::string_view cueName);
  // A player of the cue at that index.
  CuePlayer(Ref<CueSheetAsset> sheet, int cueIndex);
  // Disposes.
  ~CuePlayer();
  CuePlayer(const CuePlayer&) = delete;
  CuePlayer& operator=(const CuePlayer&) = delete;

  // Plays the track the cue's rule picks; forceLoop makes the voice loop whatever the track says.
  VoiceHandle Play(bool forceLoop = false);
  // Plays the named track; none when the cue has no such track.
  VoiceHandle Play(std::string_view trackName, bool forceLoop = false);
  // (Keeps a literal track name from converting to the bool of Play(forceLoop).)
  VoiceHandle Play(const char* trackName, bool forceLoop = false) { return Play(std::string_view(trackName), forceLoop); }
  // Stops every voice this player started (fading where asked and the track has a fade-out).
  void Stop(bool fade);
  // Stops the voices with fade and releases the sheet; later plays return none. Safe to call twice.
  void Dispose();

  bool IsDisposed() const noexcept { return m_disposed; }
  // The cue's index in its sheet, or -1 for an invalid cue.
  int CueIndex() const noexcept { return m_cueIndex; }
  const Ref<CueSheetAsset>& Sheet() const noexcept { return m_sheet; }

 private:
  VoiceHandle PlayTrack(int trackIndex, bool forceLoop);

  Ref<CueSheetAsset> m_sheet;
  int m_cueIndex = -1;
  uint32_t m_nextTrack = 0;
  uint64_t m_kitGeneration = 0;  // the kit state that counts this player's sheet
  std::vector<audio::VoiceId> m_voices;
  bool m_disposed = false;
};

}  // namespace engine
