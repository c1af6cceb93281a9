#pragma once
// Mode A's session root (see ModeSessionRoots.h).
#include "game/modes/ModeSessionRoots.h"
