#pragma once
// SessionVolumeRows: the three volume rows of the in-session volume panel. Row n (1..3) shows saved
// volume level n as a position of VolumeSteps; changing it plays the switch cue (row 3 then plays
// the volume-check cue on the secondary list, at the old volume), stores the new level, applies it
// to mixer group n and saves.
//   A saved level that is not a step is shown at the nearest step (the stored level is unchanged
//   until the row moves). A change to an index outside the steps is ignored with a warning.

#include "game/ui/MenuItemBuilder.h"
#include "game/ui/ValueSelectorMenuItem.h"

namespace game {

class SessionHud;

namespace SessionVolumeRows {

// Sets the entry up for row `row` (1..3; ArgumentOutOfRangeException otherwise).
MenuItemBuilder<SessionHud*> Setup(int row, SessionHud* hud, ValueSelectorMenuItem& entry);
// The row's change handler: stores, applies and saves the level at `index`.
void OnChanged(int row, int index);
// The position shown for a saved level.
int IndexForLevel(int level);

}  // namespace SessionVolumeRows

}  // namespace game
