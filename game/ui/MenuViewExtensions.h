#pragma once
// Stateless helpers that build one command (two for the select-and-submit pair) and send it to a
// view, reading the current entry from the view each time so that selection made by the view
// itself (pointer input) counts. A null view throws NullReferenceException. Stepping a menu with
// no entries sends nothing.

#include "game/ui/IMenuView.h"

namespace game {
class MenuItem;
}

namespace game::MenuViewExtensions {

void Select(IMenuView* view, int index);
// Selects the entry's index in the view's menu list (-1 when absent).
void SelectItem(IMenuView* view, const MenuItem* entry);
void Reselect(IMenuView* view);
void SelectNext(IMenuView* view);
void SelectPrevious(IMenuView* view);
void ChangeValue(IMenuView* view, int x, int y);
void Reset(IMenuView* view);
// Submits the current index of the view's menu list.
void Submit(IMenuView* view);
void SelectAndSubmit(IMenuView* view, int index);
void SelectLastAndSubmit(IMenuView* view);

}  // namespace game::MenuViewExtensions
