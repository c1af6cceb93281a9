/*
 * Puts a view over one ObjectListPanel and routes selection through a single path. Stepping, cell
 * selection and pointer selection go through MenuViewExtensions, which sends a select command back
 * into the virtual Execute and from there to OnSelect, so the cue rules and derived overrides
 * apply to each of them. PlayAsync and OnSelect share m_justOpened, which silences the first
 * select after an opening, while flag messages drive m_initialPhase.
 */
#include "game/ui/MenuListView.h"

#include <algorithm>

#include "engine/core/Reflector.h"
#include "engine/task/Waits.h"
#include "game/audio/SoundApi.h"
#include "game/audio/SoundCueNames.h"
#include "game/framework/MessageChannel.h"
#include "game/framework/ObservableFlag.h"
#include "game/ui/MenuViewExtensions.h"

namespace game {

void ObjectListPanel::AddItem(MenuItem* item) {
  // The IndexOf test keeps an item at one position, since a pointer lookup could not tell two
  // positions of the same item apart.
  if (!item || item->IsDestroyed() || IndexOf(item) >= 0) return;
  AppendItem(item);
}

void MenuListView::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_list", m_list);
  r.Field("m_lastRow", m_lastRow);
  r.Field("m_lastColumn", m_lastColumn);
}

int MenuListView::CurrentIndex() const { return m_list->CurrentIndex(); }

MenuItem* MenuListView::CurrentItem() const {
  ObjectListPanel* list = m_list.Get();
  return list ? list->CurrentItem() : nullptr;
}

void MenuListView::AddRowItem(MenuItem* item) {
  m_list->AddItem(item);
  ++m_lastRow;
}

void MenuListView::AddColumnItem(MenuItem* item) {
  m_list->AddItem(item);
  ++m_lastColumn;
}

void MenuListView::OnFlag(ObservableFlag* flag, MenuListView* view) {
  // A null message leaves the phase as it was.
  if (flag) view->m_initialPhase = flag->Value();
}

void MenuListView::SubscribeFlag() {
  // Drops the earlier subscription first, so repeated calls leave one listener and one flag
  // message is handled once.
  if (m_subscribed) m_flagListener.Dispose();
  m_flagListener = MessageChannel<ObservableFlag>::Subscribe<MenuListView>(this, &MenuListView::OnFlag);
  m_subscribed = true;
}

void MenuListView::OnDestroy() {
  if (m_subscribed) m_flagListener.Dispose();
  m_subscribed = false;
}

void MenuListView::BindHandlers(engine::CancellationToken token, MenuItem::Listener onSelected, MenuItem::Listener onSubmitted) {
  (void)token;
  ObjectListPanel* list = m_list.Get();
  if (!list) return;
  // Clearing also removes the listeners the list added at Awake, so a pointer submit then does
  // only what onSubmitted does.
  list->SelectedEvent().RemoveAllListeners();
  list->SubmittedEvent().RemoveAllListeners();
  if (onSelected) list->SelectedEvent().AddListener(std::move(onSelected));
  // The listener is stored in the list and may run after this view is gone, so it holds a Ref and
  // checks it instead of capturing this.
  engine::Ref<MenuListView> self(this);
  list->SelectedEvent().AddListener([self](MenuItem* item) {
    if (MenuListView* view = self.Get()) MenuViewExtensions::SelectItem(view, item);
  });
  if (onSubmitted) list->SubmittedEvent().AddListener(std::move(onSubmitted));
  // Open comes last because it rebinds the entries' events to the listeners set above.
  list->Open();
}

bool MenuListView::SelectCell(int row, int column) {
  (void)row;
  if (IsEmpty()) return true;
  // IsEmpty has returned for a list without entries, so the upper bound is at least 0, as
  // std::clamp requires. With 4 entries, column 9 selects 3 and column -2 selects 0.
  MenuViewExtensions::Select(this, std::clamp(column, 0, m_list->Count() - 1));
  return false;
}

bool MenuListView::SelectItem(MenuItem* item) {
  if (IsEmpty()) return true;
  // An item that is not listed becomes index -1, which the list rejects with
  // ArgumentOutOfRangeException.
  MenuViewExtensions::SelectItem(this, item);
  return false;
}

void MenuListView::Execute(const ViewCommand& command) {
  // This also covers a missing list, so the cases below can use m_list without a check.
  if (!CurrentItem()) return;
  switch (command.Kind) {
    case 3: OnSelect(command); break;
    case 4: m_list->ChangeValue(command.X, command.Y); break;
    case 5: OnSubmit(command); break;
    default: break;
  }
}

engine::Task<> MenuListView::PlayAsync(bool open, engine::CancellationToken token) {
  (void)token;
  if (IsEmpty()) co_return;
  if (!open) {
    m_list->Close();
    co_return;
  }
  m_list->Show();
  // Set before the wait, so that the select issued one frame later plays no cue.
  m_justOpened = true;
  const engine::Ref<MenuListView> self(this);
  co_await engine::NextFrame(engine::PlayerLoopTiming::Update);
  // The view or its list may have been destroyed during the frame, so after the wait only self is
  // used, not this.
  if (MenuListView* view = self.Get(); view && view->m_list) MenuViewExtensions::Select(view, view->m_list->CurrentIndex());
}

void MenuListView::OnSelect(ViewCommand command) {
  if (!m_justOpened && !m_initialPhase) PlayCue(m_cueName);
  m_list->Execute(command);
  // Cleared only after the list has accepted the command; a select that throws leaves the next one
  // silent too.
  m_justOpened = false;
}

void MenuListView::PlayCue(const std::string& cue) { SoundApi::PlaySoundCue(cue, false); }

void MenuListView::OnSubmit(ViewCommand command) {
  (void)command;
  // The command's own index is ignored: the list's current entry is the one submitted.
  m_list->Submit(m_list->CurrentIndex());
}

void MenuListView::MoveUp(MenuCommandSender& sender, const EndHandler& atEnd) {
  (void)sender;
  // atEnd must hold a callable, as an empty std::function throws std::bad_function_call.
  atEnd();
}

void MenuListView::MoveDown(MenuCommandSender& sender, const EndHandler& atEnd) {
  (void)sender;
  atEnd();
}

void MenuListView::MovePrevious(MenuCommandSender& sender, const EndHandler& atEnd) {
  (void)sender;
  if (IsEmpty()) return;
  const int current = m_list->CurrentIndex();
  if (current > 0) {
    MenuViewExtensions::Select(this, std::clamp(current - 1, 0, m_list->Count()));
  } else {
    atEnd();
  }
}

void MenuListView::MoveNext(MenuCommandSender& sender, const EndHandler& atEnd) {
  (void)sender;
  if (IsEmpty()) return;
  const int current = m_list->CurrentIndex();
  // There is no wrap-around: with 3 entries, index 1 moves to 2, and at 2 the end handler runs
  // instead.
  if (current + 1 < m_list->Count()) {
    MenuViewExtensions::Select(this, std::clamp(current + 1, 0, m_list->Count()));
  } else {
    atEnd();
  }
}

}  // namespace game
