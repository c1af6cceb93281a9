/*
 * Builds a grid of cards from the object table and keeps the menu list, the detail card and the 3D
 * viewer on the same card. Bind filters the rows with CandidateRows, places them with Layout and
 * makes one card per cell, adding it to both the list and m_cells. OnSelect turns a select command
 * into a target, selects it in the list and publishes the card through m_current; OnCurrentChanged
 * then fills the detail card and the viewer. List index and cell position must agree as row *
 * columns + column, since the code converts between them.
 */
#include "game/ui/GridSelectView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/rx/Disposable.h"
#include "engine/ui/LayoutGroup.h"
#include "game/audio/SoundCueNames.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/services/save/SaveManager.h"
#include "game/ui/DisplayObjectViewer.h"
#include "game/ui/MenuViewExtensions.h"
#include "game/ui/ScrollWidgets.h"

namespace game {

void GridSelectView::Reflect(engine::Reflector& r) {
  MenuListView::Reflect(r);
  r.Field("m_scrollList", m_scrollList);
  r.Field("m_cellPrefab", m_cellPrefab);
  r.Field("m_cardParent", m_cardParent);
  r.Field("m_groupKeys", m_groupKeys);
  r.Field("m_detailCard", m_detailCard);
  r.Field("m_viewer", m_viewer);
  r.Field("m_layoutMode", m_layoutMode);
  r.Field("m_includeLocked", m_includeLocked);
  r.Field("m_skipHiddenCells", m_skipHiddenCells);
  r.Field("m_mirrorLastRow", m_mirrorLastRow);
  r.Field("m_wrapRows", m_wrapRows);
  r.Field("m_wrapColumns", m_wrapColumns);
  r.Field("m_carryRowOnColumnWrap", m_carryRowOnColumnWrap);
  r.Field("m_followScroll", m_followScroll);
  r.Field("m_followRatio", m_followRatio);
}

void GridSelectView::SetViewer(DisplayObjectViewer* viewer) { m_viewer = engine::Ref<DisplayObjectViewer>(viewer); }

void GridSelectView::Awake() {
  MenuListView::Awake();
  Subscribe();
}

void GridSelectView::OnDestroy() {
  MenuListView::OnDestroy();
  m_cells.clear();
  m_current.SetValue(engine::Ref<ItemDataBinding>());
  m_firstUnlocked = nullptr;
}

void GridSelectView::Subscribe() {
  if (m_subscribed) return;
  m_subscribed = true;
  // Skip(1) drops the value the property hands out on subscribing, so only later changes reach
  // OnCurrentChanged. AddTo ends the subscription with this component.
  engine::rx::AddTo(m_current.Skip(1).Subscribe([this](const engine::Ref<ItemDataBinding>& card) { OnCurrentChanged(card.Get()); }),
                    this);
}

void GridSelectView::OnCurrentChanged(ItemDataBinding* card) {
  if (!card || card->IsDestroyed()) return;
  ItemDataBinding* detail = m_detailCard.Get();
  if (detail) detail->SetShown(card->IsShown());
  if (!card->IsShown()) return;
  if (detail) {
    detail->SetCategoryKey(card->CategoryKey());
    detail->SetId(card->RowIndex());
  }
  if (DisplayObjectViewer* viewer = m_viewer.Get()) viewer->SetSelection(card);
}

int GridSelectView::ColumnConstraint() const {
  const RectLayoutWidgets* list = m_scrollList.Get();
  const engine::ui::GridLayoutGroup* grid = list ? list->Grid() : nullptr;
  return grid ? grid->ConstraintCount() : 0;
}

// leaveOut is matched by pointer, so it has to hold rows of this same table. Without
// m_includeLocked, an enabled row is dropped for its lock only when a saved record exists and is
// incomplete; no record counts as unlocked.
std::vector<const ObjectMaster*> GridSelectView::CandidateRows(const std::vector<const ObjectMaster*>* leaveOut) const {
  std::vector<const ObjectMaster*> rows;
  for (const auto& row : MasterDataStore::ObjectTable().Rows()) {
    const ObjectMaster* r = row.get();
    if (leaveOut && std::find(leaveOut->begin(), leaveOut->end(), r) != leaveOut->end()) continue;
    if (!r->enable()) continue;
    if (!m_includeLocked) {
      std::shared_ptr<AchievementProgressRecord> record;
      const bool hasRecord = SaveManager::Instance().TryGetAchievementRecord(r->UnlockAchievementId().View(), record) && record;
      if (hasRecord && !record->IsCompleted()) continue;
    }
    rows.push_back(r);
  }
  return rows;
}

// Cells come out in row order, left to right, which Bind relies on for the row count and the list
// order. Mode 0 starts every group on a new row and fills short rows with null cells; mode 1 runs
// all objects on in ID order and may leave its last row short. Other modes, or fewer than one
// column, give no cells.
std::vector<GridSelectCell> GridSelectView::Layout(const std::vector<const ObjectMaster*>& candidates, int c) const {
  std::vector<GridSelectCell> cells;
  if (c < 1) return cells;
  int row = 0;
  if (m_layoutMode == 0) {
    for (const int key : m_groupKeys) {
      std::vector<const ObjectMaster*> group;
      // An object must have all bits of the key: group 6 matches keys 2, 4 and 6, so it can appear
      // in several groups.
      for (const ObjectMaster* r : candidates)
        if ((r->group() & key) == key) group.push_back(r);
      const int n = static_cast<int>(group.size());
      for (int start = 0; start < n; start += c, ++row) {
        const size_t rowStart = cells.size();
        for (int column = 0; column < c; ++column) {
          const int i = start + column;
          cells.push_back({row, column, i < n ? group[static_cast<size_t>(i)] : nullptr, i < n ? key : 0});
        }
        // Mirrors the last row of a group that needs more than one row. With c = 3 and five
        // objects that row is 3, 4, empty and becomes empty, 4, 3; the columns are then renumbered
        // 0 to 2 because the reverse moved them along.
        if (start + c >= n && n > c && m_mirrorLastRow) {
          std::reverse(cells.begin() + static_cast<std::ptrdiff_t>(rowStart), cells.end());
          for (int column = 0; column < c; ++column) cells[rowStart + static_cast<size_t>(column)].Column = column;
        }
      }
    }
  } else if (m_layoutMode == 1) {
    std::vector<const ObjectMaster*> ordered = candidates;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const ObjectMaster* a, const ObjectMaster* b) { return a->ID().View() < b->ID().View(); });
    for (size_t i = 0; i < ordered.size(); ++i) {
      const int index = static_cast<int>(i);
      cells.push_back({index / c, index % c, ordered[i], ordered[i]->group()});
    }
  }
  return cells;
}

// Appends to what earlier calls bound: with 4 rows present and 2 new ones, the new cells get grid
// rows 4 and 5 and the last row becomes 5. A first call without candidates sets the last row to
// -1.
void GridSelectView::Bind(const std::vector<const ObjectMaster*>* leaveOut) {
  const int c = ColumnConstraint();
  SetLastColumn(c - 1);
  if (c < 1) {
    engine::Log::Error("GridSelectView: the grid layout has " + std::to_string(c) + " columns; no cards are laid out");
    SetLastRow(-1);
    return;
  }
  const std::vector<GridSelectCell> cells = Layout(CandidateRows(leaveOut), c);
  const int rows = cells.empty() ? 0 : cells.back().Row + 1;
  SetLastRow(static_cast<int>(m_cells.size()) + rows - 1);
  engine::Transform* parent = m_cardParent.Get();
  if (!parent && m_scrollList) parent = m_scrollList->Content();
  const ObjectMasterTable& table = MasterDataStore::ObjectTable();
  const int rowBase = static_cast<int>(m_cells.size());
  for (const GridSelectCell& cell : cells) {
    engine::GameObject* go = engine::Instantiate(m_cellPrefab.Get(), parent, false);
    auto* card = go->GetComponent<ItemDataBinding>();
    if (!card) card = go->GetComponentInChildren<ItemDataBinding>(true);
    List()->AddItem(card->MenuItem());
    const int gridRow = rowBase + cell.Row;
    while (static_cast<int>(m_cells.size()) <= gridRow) m_cells.emplace_back();
    m_cells[static_cast<size_t>(gridRow)].emplace_back(card);
    card->SetGridRow(gridRow);
    card->SetGridColumn(cell.Column);
    card->SetShown(cell.Object != nullptr);
    // A padding cell still took its place in the list and in m_cells, which keeps index and
    // position in step; it just stays hidden and without data.
    if (!cell.Object) continue;
    card->SetCategoryKey(cell.Key);
    card->SetId(table.FindIndexById(cell.Object->ID()));
    if (!m_firstUnlocked && card->IsUnlocked()) m_firstUnlocked = engine::Ref<ItemDataBinding>(card);
  }
}

std::vector<ItemDataBinding*> GridSelectView::ItemList() const {
  std::vector<ItemDataBinding*> all;
  for (const auto& row : m_cells)
    for (const auto& card : row) all.push_back(card.Get());
  return all;
}

int GridSelectView::CurrentRow() const {
  const ItemDataBinding* card = CurrentCard();
  return card ? card->GridRow() : 0;
}

int GridSelectView::CurrentColumn() const {
  const ItemDataBinding* card = CurrentCard();
  return card ? card->GridColumn() : 0;
}

ItemDataBinding* GridSelectView::CardAt(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(m_cells.size())) return nullptr;
  const auto& cards = m_cells[static_cast<size_t>(row)];
  if (column < 0 || column >= static_cast<int>(cards.size())) return nullptr;
  return cards[static_cast<size_t>(column)].Get();
}

int GridSelectView::CardsInRow(int row) const {
  if (row < 0 || row >= static_cast<int>(m_cells.size())) return 0;
  return static_cast<int>(m_cells[static_cast<size_t>(row)].size());
}

int GridSelectView::IndexOf(const ItemDataBinding& card) const { return card.GridRow() * ColumnCount() + card.GridColumn(); }

// Floored modulo: Wrap(-1, 4) is -1 + 4 = 3 with carry -1, and Wrap(4, 4) is 0 with carry 1. The
// carry is one step at most, however far outside the value lies. count must be at least 1, which
// ResolveTarget checks first; the clamp catches float rounding.
int GridSelectView::Wrap(int value, int count, int& carry) {
  carry = value < 0 ? -1 : (value >= count ? 1 : 0);
  const float v = static_cast<float>(value), n = static_cast<float>(count);
  const int wrapped = static_cast<int>(v - std::floor(v / n) * n);
  return std::clamp(wrapped, 0, count - 1);
}

int GridSelectView::ResolveTarget(int requested) const {
  const int c = ColumnCount();
  const int rowCount = RowCount();
  if (c < 1 || rowCount < 1) return requested;
  const int m = List()->Count();
  int delta = requested - List()->CurrentIndex();
  // Picks the shorter way round the list. With 12 cards, going from 0 to 11 gives delta 11 and alt
  // -1, so it counts as one step back.
  const int alt = delta < 1 ? m - std::abs(delta) : std::abs(delta) - m;
  if (std::abs(alt) < std::abs(delta)) delta = alt;
  // Division truncates toward zero, so both parts keep the sign of delta: -4 with 3 columns is one
  // row up and one column left.
  const int dRow = delta / c;
  const int dCol = delta % c;
  const int currentRow = CurrentRow(), currentColumn = CurrentColumn();
  int row = currentRow + dRow;
  int col = currentColumn + dCol;
  int carry = 0;
  // A column step past a side wraps (maybe carrying a row) or stops at the side.
  const auto stepColumn = [&](int& r, int& k) {
    if (m_wrapColumns) {
      k = Wrap(k, c, carry);
      if (m_carryRowOnColumnWrap) r += carry;
    } else {
      k = std::clamp(k, 0, c - 1);
    }
  };
  if (row < 0 || row >= rowCount || col < 0 || col >= c) {
    // The column goes first because its carry can push the row out of range too. With 4 rows of 3
    // columns, one step left from the first cell gives column 2 and, with the carry, row -1, which
    // then wraps to 3.
    stepColumn(row, col);
    if (m_wrapRows || InitialPhase()) {
      row = Wrap(row, rowCount, carry);
    } else {
      row = std::clamp(row, 0, LastRow());
    }
  }
  if (m_skipHiddenCells) {
    const ItemDataBinding* start = CurrentCard();
    if (!start) start = CardAt(0, 0);
    const int startRow = start ? start->GridRow() : 0, startColumn = start ? start->GridColumn() : 0;
    int guard = m + 1;  // every step visits a cell; no path is longer than the grid
    // Repeats the same step until it lands on a shown card; without column wrapping, running off a
    // side gives up and returns to the current cell.
    for (const ItemDataBinding* card = CardAt(row, col); (!card || !card->IsShown()) && guard-- > 0; card = CardAt(row, col)) {
      row += dRow;
      col += dCol;
      if (col < 0 || col >= c) {
        if (!m_wrapColumns) {
          row = currentRow;
          col = currentColumn;
          break;
        }
        stepColumn(row, col);
      }
      if (row < 0 || row >= rowCount) {
        if (!m_wrapRows) {
          row = currentRow;
          break;
        }
        row = Wrap(row, rowCount, carry);
      }
      if (row == startRow && col == startColumn) break;
    }
  }
  const ItemDataBinding* target = CardAt(row, col);
  return target ? IndexOf(*target) : row * c + col;
}

void GridSelectView::OnSelect(ViewCommand command) {
  const int current = List()->CurrentIndex();
  int target = command.Index;
  // Only mode 0 commands that did not come from the pointer are resolved on the grid. A pointer
  // names its exact card, so its index is merely checked against the list; mode 1 uses the index
  // as given.
  if (m_layoutMode == 0) {
    if (!m_pointerSelect) {
      target = ResolveTarget(command.Index);
    } else if (target < 0 || target >= List()->Count()) {
      target = current;
    }
  }
  auto* card = List()->GetItem(target).GetComponent<ItemDataBinding>();
  if (!m_pointerSelect && card) ScrollToRow(card->GridRow());
  const bool reopened = JustOpened();
  if ((target != current || reopened) && !InitialPhase()) PlayCue(std::string(SoundCueNames::Switch));
  List()->Execute(ViewCommand::Select(target));
  // The copy must exist before m_current changes below, because the change reaches SetSelection,
  // which throws for a row without a copy.
  if (card && card->IsShown()) {
    if (DisplayObjectViewer* viewer = m_viewer.Get()) viewer->GetOrSpawn(card->RowIndex());
  }
  if (reopened) {
    // After opening, the card is published even if it did not change, so the detail card and the
    // viewer are filled again.
    m_current.SetValueAndForceNotify(engine::Ref<ItemDataBinding>(card));
  } else {
    m_current.SetValue(engine::Ref<ItemDataBinding>(card));
  }
  m_pointerSelect = false;
  ClearJustOpened();
}

void GridSelectView::ScrollToRow(int row) {
  if (m_pointerSelect) return;
  RectLayoutWidgets* list = m_scrollList.Get();
  if (!list) return;
  if (InitialPhase()) {
    list->ScrollToRowFromTop(row, RowCount());
  } else {
    list->ScrollToRow(row, RowCount());
  }
}

void GridSelectView::Update() {
  ItemDataBinding* card = CurrentCard();
  if (!card || card->IsDestroyed()) return;
  // Moves the selection at most one row per frame toward the row the scroll list reports, and does
  // nothing at the ends. m_skipFollowOnce holds this off for one pass.
  if (m_followScroll && !m_skipFollowOnce && m_scrollList) {
    const int row = card->GridRow();
    const int inView = m_scrollList->RowInView(row, RowCount(), m_followRatio);
    MenuCommandSender sender = MenuCommandSender::Create(this);
    if (row < inView) {
      MoveDown(sender, [] {});
    } else if (row > inView) {
      MoveUp(sender, [] {});
    }
  }
  m_skipFollowOnce = false;
  List()->MoveCursorToCurrent();
}

void GridSelectView::Refresh() {
  if (m_layoutMode != 1) return;
  // Cleared before the records move: the viewer finds the old copy through the binding's row
  // index, which may differ once the cards are refilled.
  if (DisplayObjectViewer* viewer = m_viewer.Get()) viewer->ClearSelection();
  if (ItemDataBinding* detail = m_detailCard.Get()) detail->SetShown(false);
  const std::vector<ItemDataBinding*> cards = ItemList();
  std::vector<IdValuePair> pairs;
  for (const ItemDataBinding* card : cards) pairs.push_back(card->ToPair());
  // The cards stay in place and only their records are dealt out again: cards holding rows 5, 2, 9
  // end up with 2, 5, 9.
  std::stable_sort(pairs.begin(), pairs.end(), [](const IdValuePair& a, const IdValuePair& b) { return a.RowIndex < b.RowIndex; });
  for (size_t i = 0; i < cards.size(); ++i) cards[i]->SetFromRecord(pairs[i]);
}

void GridSelectView::ShowItem(ItemDataBinding* card) {
  if (!card || !card->IsShown() || !card->IsUnlocked()) return;
  card->PlayCue();
  if (DisplayObjectViewer* viewer = m_viewer.Get()) viewer->TriggerCurrent();
}

void GridSelectView::MoveDown(MenuCommandSender& sender, const EndHandler& atEnd) {
  const int c = ColumnCount();
  if (c < 1 || IsEmpty()) {
    atEnd();
    return;
  }
  const int target = List()->CurrentIndex() + c;
  if (target / c < RowCount()) {
    // SelectCell clamps the column for mode 1's short last row: with 7 cards in 3 columns, down
    // from index 5 aims at row 2, column 2 and lands on index 6.
    if (m_layoutMode == 1) {
      SelectCell(target / c, target % c);
    } else {
      sender.Select(target);
    }
  } else {
    atEnd();
  }
}

void GridSelectView::MoveUp(MenuCommandSender& sender, const EndHandler& atEnd) {
  const int c = ColumnCount();
  if (c < 1 || IsEmpty()) {
    atEnd();
    return;
  }
  const int target = List()->CurrentIndex() - c;
  // Both tests are needed because -1 / 3 truncates to 0: from index 2 the target is -1, whose row
  // passes, and only the remainder -1 shows that it left the grid.
  if (target / c >= 0 && target % c >= 0) {
    sender.Select(target);
  } else {
    atEnd();
  }
}

void GridSelectView::MoveNext(MenuCommandSender& sender, const EndHandler& atEnd) {
  (void)sender;
  if (IsEmpty()) return;
  if (CurrentColumn() + 1 < CardsInRow(CurrentRow())) {
    MenuViewExtensions::Select(this, std::clamp(List()->CurrentIndex() + 1, 0, List()->Count()));
  } else {
    atEnd();
  }
}

void GridSelectView::MovePrevious(MenuCommandSender& sender, const EndHandler& atEnd) {
  (void)sender;
  if (IsEmpty()) return;
  if (CurrentColumn() > 0) {
    MenuViewExtensions::Select(this, std::clamp(List()->CurrentIndex() - 1, 0, List()->Count()));
  } else {
    atEnd();
  }
}

// Returns true when there is nothing to select and false once a select was sent. The row is
// clamped first because the column limit depends on how many cards that row holds.
bool GridSelectView::SelectCell(int row, int column) {
  if (IsEmpty() || m_cells.empty()) return true;
  row = std::clamp(row, 0, std::min(LastRow(), static_cast<int>(m_cells.size()) - 1));
  column = std::clamp(column, 0, std::max(0, CardsInRow(row) - 1));
  MenuViewExtensions::Select(this, column + row * ColumnCount());
  return false;
}

void GridSelectView::OnSubmit(ViewCommand command) {
  (void)command;
  if (!CurrentCard()) return;
  List()->Submit(List()->CurrentIndex());
}

void GridSelectView::BindHandlers(engine::CancellationToken token, MenuItem::Listener onSelected, MenuItem::Listener onSubmitted) {
  (void)token;
  ObjectListPanel* list = List();
  if (!list) return;
  // Dropping the old listeners lets this be called again without an item event being handled
  // twice.
  list->SelectedEvent().RemoveAllListeners();
  list->SubmittedEvent().RemoveAllListeners();
  const engine::Ref<GridSelectView> self(this);
  list->SubmittedEvent().AddListener([self, onSubmitted](MenuItem* item) {
    GridSelectView* view = self.Get();
    if (!view || item != view->CurrentItem()) return;
    view->m_pointerSelect = true;
    if (onSubmitted) onSubmitted(item);
  });
  list->SelectedEvent().AddListener([self, onSelected](MenuItem* item) {
    GridSelectView* view = self.Get();
    if (!view) return;
    if (view->m_scrollList && view->m_scrollList->WheelScrolled().Value()) return;
    if (onSelected) onSelected(item);
    // Set before the select so that OnSelect takes the card's index as it is and does not scroll;
    // OnSelect clears it again.
    view->m_pointerSelect = true;
    const ItemDataBinding* card = item ? item->GetComponent<ItemDataBinding>() : nullptr;
    MenuViewExtensions::Select(view, card ? view->IndexOf(*card) : view->List()->IndexOf(item));
  });
  list->Open();
}

}  // namespace game
