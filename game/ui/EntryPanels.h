#pragma once
// BackEntryPanel and SortEntryPanel: the extras screens' one-entry panels (the back entry; the
// item viewer's sort entry). They take the focus, moves and pointer events like any panel.

#include "engine/core/TypeRegistry.h"
#include "game/ui/ButtonMenuItem.h"
#include "game/ui/MenuListView.h"

namespace game {

class SingleEntryPanel : public MenuListView {
 public:
  // The panel's one entry; null when the list is missing, empty or its entry is no button.
  ButtonMenuItem* Entry() const;
};

class BackEntryPanel final : public SingleEntryPanel {
 public:
  ENGINE_TYPE_NAME(BackEntryPanel)
};

class SortEntryPanel final : public SingleEntryPanel {
 public:
  ENGINE_TYPE_NAME(SortEntryPanel)
};

}  // namespace game
