/*
 * Supplies the view key each mode's continue menu loads, read from that mode's platform text
 * table.
 */
#include "game/modes/ModeContinueMenuStates.h"

#include "game/ui/PlatformTextTables.h"

namespace game {

std::string ModeAContinueMenuState::ViewKey() { return PlatformTextTables::ModeA().ModeAContinueViewKey; }
std::string ModeBContinueMenuState::ViewKey() { return PlatformTextTables::ModeB().ModeBContinueViewKey; }

}  // namespace game
