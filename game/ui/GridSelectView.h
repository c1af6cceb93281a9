#pragma once
// GridSelectView: the item grid of the extras screens. It makes one item card per listed object
// in a scroll list laid out as a grid of ColumnCount columns, moves the selection over the cells with
// wrap and skip rules, keeps the scroll position on the selected row, shows the selected object in
// the detail card and in the display viewer, and reports the selected card (CurrentCard).
//
// Listed objects (Bind): the object rows in table order, less the given leave-out rows, that are
// enabled and either unlocked or wanted locked too (IncludeLocked). Layout modes:
//   0 grouped: one group per key of the group keys, in order, of the rows holding every bit of the
//     key (a row may stand in several groups); each group starts a new grid row and its last row is
//     padded with filler cards (hidden, key 0) to the full width; with MirrorLastRow the last row of
//     a group of more than one row is reversed, so the rest of the group ends at the right, last item
//     first. A card's category key is its group's key.
//   1 ordered: one list by ascending ID, row-major, the last row may be shorter; the key is the row's
//     group flags.
//   any other value lays out no cards. A grid layout of fewer than one column logs an error and lays
//   out nothing.
// A card's list index is GridRow x ColumnCount + GridColumn.
//
// Select commands in mode 0 (not from the pointer) are resolved as a step from the current cell: a
// request that wrapped around the list is taken as the short step it stands for; a step past a side
// wraps the column (WrapColumns; CarryRowOnColumnWrap also moves one row) or stops at the side; past
// the top or bottom it wraps the row (WrapRows, or always during the initial phase) or stops; with
// SkipHiddenCells the step repeats over hidden cards, stopping at the current card (and where a step
// leaves the grid without wrap, on the current card). Up and down stop at the first and last row
// (the end handler), next and previous at the ends of the current row.
//
// The selection plays the switch cue when it changes (or after an opening) outside the initial
// phase; pointer selections do not scroll. Every frame with FollowScroll the selection moves one row
// to stay inside the part of the view FollowRatio marks, and the cursor follows the card.

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/ui/DisplayObjectViewer.h"
#include "game/ui/ItemDataBinding.h"
#include "game/ui/MenuListView.h"
#include "game/ui/ScrollWidgets.h"

namespace game {

class ObjectMaster;

// One laid-out cell; Object is null for a filler.
struct GridSelectCell {
  int Row = 0;
  int Column = 0;
  const ObjectMaster* Object = nullptr;
  int Key = 0;
};

class GridSelectView : public MenuListView {
 public:
  ENGINE_TYPE_NAME(GridSelectView)
  void Reflect(engine::Reflector& r) override;

  // Builds the grid's cards once (a second call adds another set); leaveOut rows are not listed.
  void Bind(const std::vector<const ObjectMaster*>* leaveOut = nullptr);
  // The cells the options lay out for these candidate rows and c columns (no cards made).
  std::vector<GridSelectCell> Layout(const std::vector<const ObjectMaster*>& candidates, int columns) const;
  // The rows Bind lists, in table order.
  std::vector<const ObjectMaster*> CandidateRows(const std::vector<const ObjectMaster*>* leaveOut) const;

  // All cards, row by row.
  std::vector<ItemDataBinding*> ItemList() const;
  // The cards by grid row.
  const std::vector<std::vector<engine::Ref<ItemDataBinding>>>& Cells() const noexcept { return m_cells; }
  // The selected card's grid cell; 0 when nothing is selected.
  int CurrentRow() const;
  int CurrentColumn() const;
  ItemDataBinding* CurrentCard() const { return m_current.Value().Get(); }
  engine::rx::ReactiveProperty<engine::Ref<ItemDataBinding>>& Current() noexcept { return m_current; }
  // The first unlocked card made (null when none); the item grid selects it first.
  ItemDataBinding* FirstUnlocked() const { return m_firstUnlocked.Get(); }

  // Layout mode 1 only: clears the viewer's selection, hides the detail card and gives the cards, in
  // ItemList order, the (row index, category key) pairs of all cards by ascending row index.
  void Refresh();
  // A shown, unlocked card plays its object's cue and fires the viewer's trigger; others nothing.
  void ShowItem(ItemDataBinding* card);
  // Brings the row into view unless the pending selection came from the pointer.
  void ScrollToRow(int row);
  // The list index a mode-0 select request for `requested` resolves to.
  int ResolveTarget(int requested) const;

  void BindHandlers(engine::CancellationToken token, MenuItem::Listener onSelected, MenuItem::Listener onSubmitted) override;
  bool SelectCell(int row, int column) override;
  void OnSelect(ViewCommand command) override;
  void OnSubmit(ViewCommand command) override;
  void MoveUp(MenuCommandSender& sender, const EndHandler& atEnd) override;
  void MoveDown(MenuCommandSender& sender, const EndHandler& atEnd) override;
  void MovePrevious(MenuCommandSender& sender, const EndHandler& atEnd) override;
  void MoveNext(MenuCommandSender& sender, const EndHandler& atEnd) override;

  // Scene references and options (tests set them here).
  void SetScrollList(RectLayoutWidgets* list) { m_scrollList = engine::Ref<RectLayoutWidgets>(list); }
  RectLayoutWidgets* ScrollList() const { return m_scrollList.Get(); }
  void SetCellPrefab(engine::GameObject* prefab) { m_cellPrefab = engine::Ref<engine::GameObject>(prefab); }
  void SetCardParent(engine::Transform* parent) { m_cardParent = engine::Ref<engine::Transform>(parent); }
  void SetGroupKeys(std::vector<int> keys) { m_groupKeys = std::move(keys); }
  void SetDetailCard(ItemDataBinding* card) { m_detailCard = engine::Ref<ItemDataBinding>(card); }
  ItemDataBinding* DetailCard() const { return m_detailCard.Get(); }
  void SetViewer(DisplayObjectViewer* viewer);
  void SetLayoutMode(int mode) { m_layoutMode = mode; }
  void SetIncludeLocked(bool on) { m_includeLocked = on; }
  void SetSkipHiddenCells(bool on) { m_skipHiddenCells = on; }
  void SetMirrorLastRow(bool on) { m_mirrorLastRow = on; }
  void SetWrapRows(bool on) { m_wrapRows = on; }
  void SetWrapColumns(bool on) { m_wrapColumns = on; }
  void SetCarryRowOnColumnWrap(bool on) { m_carryRowOnColumnWrap = on; }
  void SetFollowScroll(bool on) { m_followScroll = on; }

 protected:
  // Subscribes to the current card's changes before any selection.
  void Awake() override;
  void Update() override;
  // Lets go of the cards.
  void OnDestroy() override;

 private:
  void Subscribe();
  void OnCurrentChanged(ItemDataBinding* card);
  int ColumnConstraint() const;
  ItemDataBinding* CardAt(int row, int column) const;
  int CardsInRow(int row) const;
  int IndexOf(const ItemDataBinding& card) const;
  // Wraps value into 0..count-1; the carry is -1 below, +1 above, 0 inside.
  static int Wrap(int value, int count, int& carry);

  engine::Ref<RectLayoutWidgets> m_scrollList;
  engine::Ref<engine::GameObject> m_cellPrefab;
  engine::Ref<engine::Transform> m_cardParent;  // the scroll list's content when not set
  std::vector<int> m_groupKeys;
  engine::Ref<ItemDataBinding> m_detailCard;
  engine::Ref<DisplayObjectViewer> m_viewer;
  int m_layoutMode = 0;
  bool m_includeLocked = true;
  bool m_skipHiddenCells = false;
  bool m_mirrorLastRow = true;
  bool m_wrapRows = true;
  bool m_wrapColumns = true;
  bool m_carryRowOnColumnWrap = false;
  bool m_followScroll = true;
  float m_followRatio = 0.7f;
  std::vector<std::vector<engine::Ref<ItemDataBinding>>> m_cells;
  engine::rx::ReactiveProperty<engine::Ref<ItemDataBinding>> m_current{engine::Ref<ItemDataBinding>()};
  bool m_pointerSelect = false;
  bool m_skipFollowOnce = true;
  engine::Ref<ItemDataBinding> m_firstUnlocked;
  bool m_subscribed = false;
};

}  // namespace game
