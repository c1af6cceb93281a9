#pragma once
// IMenuView: a menu that view commands are sent to.

#include "game/ui/ViewCommand.h"

namespace game {

class MenuListController;

class IMenuView {
 public:
  virtual ~IMenuView() = default;
  // The menu's current entry index; 0 for a view that does not answer it itself.
  virtual int CurrentIndex() const { return 0; }
  // The menu list controller behind the view (null when none).
  virtual MenuListController* MenuList() const = 0;
  // Carries the command out; the command is not changed.
  virtual void Execute(const ViewCommand& command) = 0;
};

}  // namespace game
