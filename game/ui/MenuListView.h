#pragma once
// MenuListView: the base of the list-like views that screens drive and of every interaction-registry
// target. It wraps one run-time menu list (ObjectListPanel), takes view commands as an IMenuView,
// opens and closes as an IAnimatedView, navigates with an end handler at the list's ends, and keeps
// a grid's last row and column for derived grid views.
//
// Select commands play the cue (the switch cue by default) except on the first select after each
// opening and while the initial phase lasts: from construction until a screen that registered the
// view (SubscribeFlag) publishes a false ObservableFlag. A view no screen registers stays silent.
// Commands other than select (3), change value (4) and submit (5) are ignored, and so is every
// command while the list has no current item. Opening an empty view completes at once.

#include <functional>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"
#include "game/audio/SoundCueNames.h"
#include "game/framework/MessageListener.h"
#include "game/framework/MessageSubscriberList.h"
#include "game/ui/IAnimatedView.h"
#include "game/ui/IMenuView.h"
#include "game/ui/MenuCommandSender.h"
#include "game/ui/MenuListController.h"

namespace game {

class ObservableFlag;

// A menu list to which entries are added while the game runs.
class ObjectListPanel final : public MenuListController {
 public:
  ENGINE_TYPE_NAME(ObjectListPanel)
  // Appends item unless it is null, destroyed or already listed.
  void AddItem(MenuItem* item);
  // ArgumentOutOfRangeException outside the list.
  MenuItem& GetItem(int index) const { return At(index); }
};

class MenuListView : public engine::MonoBehaviour, public IMenuView, public IAnimatedView {
 public:
  using EndHandler = std::function<void()>;

  ENGINE_TYPE_NAME(MenuListView)
  void Reflect(engine::Reflector& r) override;

  int CurrentIndex() const final;
  MenuListController* MenuList() const final { return m_list.Get(); }

  // Null when the list is missing or has no current item.
  MenuItem* CurrentItem() const;
  bool IsEmpty() const { return CurrentItem() == nullptr; }
  int RowCount() const noexcept { return m_lastRow + 1; }
  int ColumnCount() const noexcept { return m_lastColumn + 1; }
  int LastRow() const noexcept { return m_lastRow; }
  int LastColumn() const noexcept { return m_lastColumn; }
  const std::string& CueName() const noexcept { return m_cueName; }
  void SetCueName(std::string cue) { m_cueName = std::move(cue); }
  ObjectListPanel* List() const { return m_list.Get(); }
  void SetList(ObjectListPanel* list) { m_list = list; }
  bool InitialPhase() const noexcept { return m_initialPhase; }
  // AddItem, then one more row (column), also when the item was not added.
  void AddRowItem(MenuItem* item);
  void AddColumnItem(MenuItem* item);

  // For the view's lifetime: every ObservableFlag message sets the initial phase to its value.
  virtual void SubscribeFlag();
  // Replaces the list's own listeners by onSelected (then selecting that item in this view) and
  // onSubmitted, then opens the list. Nothing without a list.
  virtual void BindHandlers(engine::CancellationToken token, MenuItem::Listener onSelected, MenuItem::Listener onSubmitted);
  // Select the column clamped to the list (the base ignores the row); true (and nothing) when empty.
  virtual bool SelectCell(int row, int column);
  virtual bool SelectItem(MenuItem* item);
  void Execute(const ViewCommand& command) override;
  engine::Task<> PlayAsync(bool open, engine::CancellationToken token) override;
  virtual void OnSelect(ViewCommand command);
  virtual void OnSubmit(ViewCommand command);
  // The base has no rows: up and down call the end handler.
  virtual void MoveUp(MenuCommandSender& sender, const EndHandler& atEnd);
  virtual void MoveDown(MenuCommandSender& sender, const EndHandler& atEnd);
  // The previous (next) entry, or the end handler at the first (last) one; nothing when empty.
  virtual void MovePrevious(MenuCommandSender& sender, const EndHandler& atEnd);
  virtual void MoveNext(MenuCommandSender& sender, const EndHandler& atEnd);

 protected:
  void OnDestroy() override;
  void SetJustOpened() noexcept { m_justOpened = true; }
  bool JustOpened() const noexcept { return m_justOpened; }
  void ClearJustOpened() noexcept { m_justOpened = false; }
  void SetLastRow(int row) noexcept { m_lastRow = row; }
  void SetLastColumn(int column) noexcept { m_lastColumn = column; }
  // Plays the select cue through the sound facade (no new voice slot).
  virtual void PlayCue(const std::string& cue);

 private:
  static void OnFlag(ObservableFlag* flag, MenuListView* view);

  engine::Ref<ObjectListPanel> m_list;
  bool m_justOpened = false;
  std::string m_cueName{SoundCueNames::Switch};
  int m_lastRow = 0;
  int m_lastColumn = 0;
  bool m_initialPhase = true;
  MessageListener m_flagListener;
  bool m_subscribed = false;
};

}  // namespace game
