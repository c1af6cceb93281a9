#pragma once
// What the in-session user interface needs of two of its targets beyond MenuListView, so that
// SessionUiBuilder reaches them whatever their concrete views:
//   ILineupTarget     the lineup panel: its close button, the entry last submitted (the detail
//                     panel is placed at it) and the saved lineup entry at its current index
//                     (0 when empty, 2147483647 past the saved lineup)
//   IItemPreviewTarget the detail panel: shows an object row next to a world position

#include "engine/core/Vector3.h"
#include "engine/ui/Button.h"
#include "game/ui/MenuItem.h"

namespace game {

class ILineupTarget {
 public:
  virtual ~ILineupTarget() = default;
  virtual engine::ui::Button* CloseButton() const = 0;
  virtual MenuItem* SubmittedEntry() const = 0;
  virtual void SetSubmittedEntry(MenuItem* entry) = 0;
  virtual int CurrentLineupEntry() const = 0;
};

class IItemPreviewTarget {
 public:
  virtual ~IItemPreviewTarget() = default;
  virtual void ShowItem(int rowIndex, const engine::Vector3& position) = 0;
};

}  // namespace game
