#pragma once
// The shared views that the front-end root loads on each of its runs and hands to its screens. The
// mode selection and the extras menu are both menu panels, so each is handed on under a role type of
// its own (a broadcast reaches the receivers of exactly the named type); the options view has a
// class of its own and is handed on as it is.

#include "engine/core/Ref.h"
#include "game/ui/AnimatedPanels.h"

namespace game {

struct ModeSelectView {
  engine::Ref<MenuPanel> Panel;
};

struct ExtrasMenuView {
  engine::Ref<MenuPanel> Panel;
};

}  // namespace game
