/*
 * Translates menu actions into commands and hands them to the view's own Execute, so each view
 * decides how to carry them out. Nothing is kept between calls; indices are read just before a
 * command is built.
 */
#include "game/ui/MenuViewExtensions.h"

#include "engine/core/Exceptions.h"
#include "game/ui/MenuListController.h"

namespace game::MenuViewExtensions {
namespace {
IMenuView& Required(IMenuView* view) {
  if (!view) throw engine::NullReferenceException("The menu view is required");
  return *view;
}

// Throws before any command is sent, so a view without a list is left untouched.
MenuListController& ListOf(IMenuView& view) {
  MenuListController* list = view.MenuList();
  if (!list) throw engine::NullReferenceException("The menu view has no menu list");
  return *list;
}
}  // namespace

void Select(IMenuView* view, int index) { Required(view).Execute(ViewCommand::Select(index)); }

void SelectItem(IMenuView* view, const MenuItem* entry) {
  IMenuView& v = Required(view);
  v.Execute(ViewCommand::Select(ListOf(v).IndexOf(entry)));
}

void Reselect(IMenuView* view) {
  IMenuView& v = Required(view);
  v.Execute(ViewCommand::Select(v.CurrentIndex()));
}

void SelectNext(IMenuView* view) {
  IMenuView& v = Required(view);
  const MenuListController& list = ListOf(v);
  const int n = list.Count();
  // Also keeps the modulo below from dividing by zero.
  if (n <= 0) return;
  // Wraps at the end: with 3 entries, index 2 gives (2 + 1) % 3 = 0.
  v.Execute(ViewCommand::Select((list.CurrentIndex() + 1) % n));
}

void SelectPrevious(IMenuView* view) {
  IMenuView& v = Required(view);
  const MenuListController& list = ListOf(v);
  const int n = list.Count();
  if (n <= 0) return;
  // Adding n keeps the dividend from going negative, as -1 % 3 is -1 in C++. With 3 entries, index
  // 0 gives (0 + 3 - 1) % 3 = 2.
  v.Execute(ViewCommand::Select((list.CurrentIndex() + n - 1) % n));
}

void ChangeValue(IMenuView* view, int x, int y) { Required(view).Execute(ViewCommand::ChangeValue(x, y)); }

void Reset(IMenuView* view) { Required(view).Execute(ViewCommand::Reset()); }

void Submit(IMenuView* view) {
  IMenuView& v = Required(view);
  v.Execute(ViewCommand::Submit(ListOf(v).CurrentIndex()));
}

void SelectAndSubmit(IMenuView* view, int index) {
  Select(view, index);
  // Submit reads the index again after the select, so it submits the entry that is then current,
  // even if the view chose another.
  Submit(view);
}

void SelectLastAndSubmit(IMenuView* view) {
  IMenuView& v = Required(view);
  // An empty list sends index -1.
  Select(view, ListOf(v).Count() - 1);
  Submit(view);
}

}  // namespace game::MenuViewExtensions
