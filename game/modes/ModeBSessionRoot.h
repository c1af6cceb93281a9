#pragma once
// Mode B's session root (see ModeSessionRoots.h).
#include "game/modes/ModeSessionRoots.h"
