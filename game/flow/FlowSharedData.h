#pragma once
// FlowSharedData: the per-play counters that the play states share through the start-up component.

#include <cstdint>

namespace game {

struct FlowSharedData {
  int32_t ThrowCount = 0;       // throws made in the current play
  int32_t MinutesPlayed = 0;    // whole minutes of the current play
  int32_t SavedEntryValue = 0;  // the saved integer table's entry 10, copied when a play starts
  bool ScoreRecorded = false;    // the play's score is in the local ranking; cleared when a play starts
};

}  // namespace game
