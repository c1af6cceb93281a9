#pragma once
// The front-end screens in one place: what the front-end root builds its sub-flow of, and what
// screens include to change to one another by type.

#include "game/flow/RootFlow.h"
#include "game/screens/ExtrasMenuState.h"
#include "game/screens/InfoPagesState.h"
#include "game/screens/ItemGridState.h"
#include "game/screens/ItemViewerState.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/MovieState.h"
#include "game/screens/RankingFetchState.h"
#include "game/screens/RankingScreen.h"
