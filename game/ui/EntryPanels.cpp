/*
 * Finds a one-entry panel's button by casting the first item of its list.
 */
#include "game/ui/EntryPanels.h"

namespace game {

ButtonMenuItem* SingleEntryPanel::Entry() const {
  ObjectListPanel* list = List();
  if (!list || list->Count() == 0) return nullptr;
  return dynamic_cast<ButtonMenuItem*>(&list->GetItem(0));
}

}  // namespace game
