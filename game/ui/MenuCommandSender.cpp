/*
 * Turns menu steps into ViewCommands and runs them on the view through Send. Stepping and Submit
 * take their index from the last stored command, not from the view.
 */
#include "game/ui/MenuCommandSender.h"

#include "engine/core/Exceptions.h"
#include "game/ui/MenuListController.h"

namespace game {

MenuCommandSender MenuCommandSender::Create(IMenuView* view) {
  if (!view) throw engine::NullReferenceException("The menu view is required");
  MenuListController* list = view->MenuList();
  if (!list) throw engine::NullReferenceException("The menu view has no menu list");
  return MenuCommandSender(view, list->Count());
}

MenuCommandSender::MenuCommandSender(IMenuView* view, int count) : m_view(view), m_count(count) {}

void MenuCommandSender::Send(const ViewCommand& command) {
  if (!m_view) throw engine::NullReferenceException("The menu view is required");
  // Stored before Execute, so code run by the view already sees this command as the last one.
  m_lastCommand = command;
  m_view->Execute(m_lastCommand);
}

void MenuCommandSender::Select(int index) { Send(ViewCommand::Select(index)); }

// Reads the index from the view, which brings the sender back in step after the view's selection
// moved by other means.
void MenuCommandSender::Reselect() {
  if (!m_view) throw engine::NullReferenceException("The menu view is required");
  Select(m_view->CurrentIndex());
}

void MenuCommandSender::SelectNext() {
  if (m_count <= 0) return;
  Select((m_lastCommand.Index + 1) % m_count);
}

void MenuCommandSender::SelectPrevious() {
  if (m_count <= 0) return;
  // Adding the count first avoids a negative remainder: with 5 entries, index 0 gives (5 + 0 - 1)
  // % 5 = 4.
  Select((m_count + m_lastCommand.Index - 1) % m_count);
}

void MenuCommandSender::Submit() { Send(ViewCommand::Submit(m_lastCommand.Index)); }

void MenuCommandSender::SelectAndSubmit(int index) {
  Select(index);
  Submit();
}

void MenuCommandSender::ChangeValue(int x, int y) { Send(ViewCommand::ChangeValue(x, y)); }

void MenuCommandSender::Reset() { Send(ViewCommand::Reset()); }

}  // namespace game
