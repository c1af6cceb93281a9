/*
 * Holds the lineup as a row of cells and turns cursor moves and picks into display updates and
 * swaps. Build has to run first, since selecting, applying and saving all work on the cells it
 * makes. A cursor move goes through OnSelect into the current-cell property, whose subscription
 * from Start refreshes the detail and the display. A pick goes through SetPicked to OnPick, which
 * marks the first cell, swaps on the second and drops the pick by calling SetPicked again. Swaps
 * exchange contents, so the cells keep their places.
 */
#include "game/ui/LineupPanel.h"

#include <algorithm>

#include "engine/anim/PlayableDirector.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "game/audio/SoundApi.h"
#include "game/audio/SoundCueNames.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/services/save/SaveManager.h"
#include "game/ui/ButtonMenuItem.h"
#include "game/ui/MenuItemBuilder.h"

namespace game {
namespace {

// The row's group flags, or none for an index outside the object table (saved data is outside input).
std::optional<int> CategoryOf(int rowIndex) {
  const auto& rows = MasterDataStore::ObjectTable().Rows();
  if (rowIndex < 0 || rowIndex >= static_cast<int>(rows.size())) return std::nullopt;
  return rows[static_cast<size_t>(rowIndex)]->group();
}

bool HasObject(const ItemDataBinding& cell) { return cell.IsShown(); }

}  // namespace

// [SECTION] Swap player

void LineupSwapPlayer::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_director", m_director);
  r.Field("m_followFirst", m_followFirst);
  r.Field("m_followSecond", m_followSecond);
}

void LineupSwapPlayer::Stop() {
  if (m_director) m_director->Stop();
}

// A given follow transform takes both movers, otherwise each sits on its own cell. They are placed
// before the timeline starts, and a mover without a target stays where it was.
void LineupSwapPlayer::Play(ItemDataBinding* first, ItemDataBinding* second, engine::Transform* follow) {
  m_first = engine::Ref<ItemDataBinding>(first);
  m_second = engine::Ref<ItemDataBinding>(second);
  auto place = [](engine::Transform* mover, engine::Transform* target) {
    if (!mover || !target) return;
    mover->SetParent(target, false);
    mover->SetLocalPosition(engine::Vector3::Zero());
  };
  place(m_followFirst.Get(), follow ? follow : (first ? first->GetTransform() : nullptr));
  place(m_followSecond.Get(), follow ? follow : (second ? second->GetTransform() : nullptr));
  if (m_director) m_director->Play();
}

// [SECTION] Lineup panel

LineupPanel::LineupPanel() { SetCueName(std::string(SoundCueNames::Switch)); }

void LineupPanel::Reflect(engine::Reflector& r) {
  MenuListView::Reflect(r);
  r.Field("m_cellPrefab", m_cellPrefab);
  r.Field("m_cellParent", m_cellParent);
  r.Field("m_viewer", m_viewer);
  r.Field("m_detail", m_detail);
  r.Field("m_lineupMarker", m_lineupMarker);
  r.Field("m_gridMarker", m_gridMarker);
  r.Field("m_swapPlayer", m_swapPlayer);
}

void LineupPanel::Start() {
  m_currentSubscription = m_current.Subscribe([this](const engine::Ref<ItemDataBinding>& cell) {
    if (cell) ShowCurrent(cell.Get());
  });
}

void LineupPanel::OnDestroy() {
  if (m_currentSubscription) m_currentSubscription->Dispose();
  MenuListView::OnDestroy();
}

void LineupPanel::Build() {
  if (!m_cellPrefab || !List()) {
    engine::Log::Error("LineupPanel: the cell prefab or the menu list is missing; no lineup cells");
    return;
  }
  const SaveManager& save = SaveManager::Instance();
  const auto lineup = save.GetLineup();
  if (!lineup) return;
  int column = 0;
  for (const int rowIndex : *lineup) {
    engine::GameObject* go = engine::Instantiate(m_cellPrefab.Get(), m_cellParent.Get());
    auto* cell = go->GetComponent<ItemDataBinding>();
    auto* entry = go->GetComponent<ButtonMenuItem>();
    if (!cell || !entry) {
      engine::Log::Error("LineupPanel: the cell prefab needs an ItemDataBinding and a ButtonMenuItem");
      engine::Object::Destroy(go);
      // One unusable instance ends the build: the cells made before it stay, and no later entry
      // gets one.
      return;
    }
    cell->SetGridColumn(column);
    cell->SetId(rowIndex);
    // An index outside the object table still gets a cell with that id, just without a category
    // key, so later entries keep their positions.
    if (const std::optional<int> key = CategoryOf(rowIndex)) cell->SetCategoryKey(*key);
    MenuItemBuilder<LineupPanel*>::Begin(*entry, this).OnSubmit([](LineupPanel*) {});
    if (column == 0) {
      List()->AddItem(entry);
    } else {
      AddColumnItem(entry);  // the panel's column count grows with its cells
    }
    m_cells.emplace_back(cell);
    ++column;
  }
}

void LineupPanel::OnSelect(ViewCommand command) {
  ObjectListPanel* list = List();
  if (!list) return;
  // Selecting the index the list is already on bypasses the base handler; both ways then go on to
  // make the cell current.
  if (command.Index != list->CurrentIndex()) {
    MenuListView::OnSelect(command);
  } else {
    list->Execute(command);
  }
  if (command.Index < 0 || command.Index >= static_cast<int>(m_cells.size())) return;
  ItemDataBinding* cell = m_cells[static_cast<size_t>(command.Index)].Get();
  if (!cell) return;
  if (HasObject(*cell) && m_viewer) m_viewer->GetOrSpawn(cell->RowIndex());
  m_current.SetValue(engine::Ref<ItemDataBinding>(cell));
}

void LineupPanel::ShowCurrent(ItemDataBinding* cell) {
  if (m_detail) m_detail->SetShown(cell->IsShown());
  if (!HasObject(*cell)) return;
  if (m_detail) {
    m_detail->SetCategoryKey(cell->CategoryKey());
    m_detail->SetId(cell->RowIndex());
  }
  if (m_viewer) {
    m_viewer->GetOrSpawn(cell->RowIndex());
    m_viewer->SetSelection(cell);
  }
}

void LineupPanel::SetPicked(ItemDataBinding* cell) {
  if (cell && (!HasObject(*cell) || !cell->Unlocked().Value())) return;  // no object, or locked: ignored
  ItemDataBinding* previous = Picked();
  // Dropping a pick that is not there ends here, so no notification goes out. Picking the same
  // cell twice goes on, because OnPick takes the repeat as a drop.
  if (previous == cell && cell == nullptr) return;
  // The new value is stored before OnPick runs, since OnPick may call back in here and must then
  // find the current cell as the previous one.
  m_picked.SetValueAndForceNotify(engine::Ref<ItemDataBinding>(cell));
  OnPick(previous, cell);
}

void LineupPanel::OnPick(ItemDataBinding* previous, ItemDataBinding* current) {
  if (!previous && current) {
    SoundApi::PlaySoundCue(SoundCueNames::PickCue, false);
    TargetFollowMarker* marker = Contains(current) ? m_lineupMarker.Get() : m_gridMarker.Get();
    if (marker) marker->SetTarget(current);
    m_lastPicked = engine::Ref<ItemDataBinding>(current);
  } else if (previous && current) {
    if (previous == current) {
      SoundApi::PlaySoundCue(SoundCueNames::Decide, false);
      // The nested call runs OnPick with a previous cell and no current one, which detaches the
      // markers and picks nothing further.
      SetPicked(nullptr);
    } else {
      SoundApi::PlaySoundCue(SoundCueNames::SwapCue, false);
      SwapCells(*previous, *current);
    }
  } else if (previous && !current) {
    if (m_lineupMarker) m_lineupMarker->SetTarget(nullptr);
    if (m_gridMarker) m_gridMarker->SetTarget(nullptr);
  }
}

void LineupPanel::SwapCells(ItemDataBinding& first, ItemDataBinding& second) {
  ItemDataBinding::Swap(first, second);
  ItemDataBinding* shown = m_viewer ? m_viewer->Selection() : nullptr;
  if (!shown) {
    if (m_viewer) m_viewer->ClearSelection();
  } else {
    // The shown cell's object changed: the detail and the display show its new one.
    m_viewer->HideAll();
    if (m_detail) {
      m_detail->SetCategoryKey(shown->CategoryKey());
      m_detail->SetId(shown->RowIndex());
    }
    m_viewer->ClearSelection();
    if (HasObject(*shown)) {
      m_viewer->GetOrSpawn(shown->RowIndex());
      m_viewer->SetSelection(shown);
    }
  }
  SetPicked(nullptr);
  // Two grid cells give 0 and the animation follows the grid marker; one or two lineup cells give
  // 1 or 2, and each mover follows its own cell.
  const int inLineup = (Contains(&first) ? 1 : 0) + (Contains(&second) ? 1 : 0);
  engine::Transform* follow = inLineup == 0 && m_gridMarker ? m_gridMarker->GetTransform() : nullptr;
  if (m_swapPlayer) {
    m_swapPlayer->Stop();
    m_swapPlayer->Play(&first, &second, follow);
  }
}

void LineupPanel::ApplyIds(const std::vector<int>& wanted, const std::vector<ItemDataBinding*>& gridCells) {
  // Selection, pick and animation refer to cells whose contents are about to change, so they are
  // ended first.
  if (m_viewer) m_viewer->ClearSelection();
  SetPicked(nullptr);
  if (m_swapPlayer) m_swapPlayer->Stop();
  auto isWanted = [&](const ItemDataBinding* cell) {
    return std::find(wanted.begin(), wanted.end(), cell->RowIndex()) != wanted.end();
  };
  std::vector<ItemDataBinding*> gridWanted;
  for (ItemDataBinding* cell : gridCells) {
    if (cell && HasObject(*cell) && isWanted(cell)) gridWanted.push_back(cell);
  }
  std::vector<ItemDataBinding*> lineupUnwanted;
  for (const auto& cell : m_cells) {
    if (cell && !isWanted(cell.Get())) lineupUnwanted.push_back(cell.Get());
  }
  // With the lineup 4, 7, 9 and 9, 2, 4 wanted, 7 swaps with the grid's 2, giving 4, 2, 9, and the
  // sort below makes it 9, 2, 4. The shorter list sets the number of swaps, so a wanted object
  // found nowhere leaves an unwanted one in the lineup.
  for (size_t i = 0; i < std::min(gridWanted.size(), lineupUnwanted.size()); ++i) {
    ItemDataBinding::Swap(*lineupUnwanted[i], *gridWanted[i]);
  }
  std::vector<IdValuePair> pairs;
  for (const auto& cell : m_cells) {
    if (cell) pairs.push_back(cell->ToPair());
  }
  // An object that is not wanted gets the position wanted.size(), one past the last, so it sorts
  // behind the wanted ones, and the stable sort keeps such leftovers in their order.
  auto position = [&](const IdValuePair& pair) {
    return std::find(wanted.begin(), wanted.end(), pair.RowIndex) - wanted.begin();
  };
  std::stable_sort(pairs.begin(), pairs.end(),
                   [&](const IdValuePair& a, const IdValuePair& b) { return position(a) < position(b); });
  // The records were copied out first because writing a cell would overwrite one still to be
  // placed. Both loops skip null cells, so next stays within pairs.
  size_t next = 0;
  for (const auto& cell : m_cells) {
    if (cell) cell->SetFromRecord(pairs[next++]);
  }
}

void LineupPanel::SaveLineup() const {
  SaveManager& save = SaveManager::Instance();
  // The index is the lineup position, so a null cell does not shift the entries after it.
  for (size_t i = 0; i < m_cells.size(); ++i) {
    if (m_cells[i]) save.SetLineupEntry(static_cast<int>(i), m_cells[i]->RowIndex());
  }
  save.Save();
}

std::vector<int> LineupPanel::LineupIds() const {
  std::vector<int> ids;
  for (const auto& cell : m_cells) {
    if (cell) ids.push_back(cell->RowIndex());
  }
  return ids;
}

// Compares by cell, not by object. The null check keeps a null argument from matching an empty
// cell reference.
bool LineupPanel::Contains(const ItemDataBinding* binding) const {
  return binding && std::any_of(m_cells.begin(), m_cells.end(), [&](const auto& cell) { return cell.Get() == binding; });
}

}  // namespace game
