#pragma once
// MenuCommandSender: bound to one view, it remembers the last command it sent and steps from that
// command's index; its Count is fixed when it is made. Stepping with a Count of 0 sends nothing.

#include "game/ui/IMenuView.h"

namespace game {

class MenuCommandSender {
 public:
  // A sender whose Count is the number of entries of the view's menu list now.
  static MenuCommandSender Create(IMenuView* view);
  static MenuCommandSender CreateWithCount(IMenuView* view, int count) { return MenuCommandSender(view, count); }
  MenuCommandSender(IMenuView* view, int count);

  IMenuView* View() const noexcept { return m_view; }
  int Count() const noexcept { return m_count; }
  const ViewCommand& LastCommand() const noexcept { return m_lastCommand; }
  // The last command's index.
  int Index() const noexcept { return m_lastCommand.Index; }

  void Select(int index);
  void Reselect();
  void SelectNext();
  void SelectPrevious();
  void Submit();
  void SelectAndSubmit(int index);
  void ChangeValue(int x, int y);
  void Reset();

 private:
  void Send(const ViewCommand& command);

  IMenuView* m_view;
  int m_count;
  ViewCommand m_lastCommand;
};

}  // namespace game
