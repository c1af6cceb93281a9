#pragma once
// LineupPanel: the item viewer's row of lineup cells, one per kind (position 0 to 10), built from the
// saved lineup. The player picks a cell (here or in the viewer's grid), then a second one: the two
// objects change places with a swap animation; picking the same cell again drops the pick. The
// current cell's object shows in the display viewer and its data in the detail card.
//
// Picks: SetPicked with a cell that has no object or holds a locked object is ignored (the pick
// stays as it was); SetPicked(nullptr) drops the pick and detaches both pick markers. The first pick
// attaches the lineup marker (a lineup cell) or the grid marker (any other cell).
//
// The lineup lives in the cells while the screen is up; SaveLineup writes it to the saved data.

#include <vector>

#include "engine/anim/PlayableDirector.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/ui/DisplayObjectViewer.h"
#include "game/ui/ItemDataBinding.h"
#include "game/ui/MenuListView.h"
#include "game/ui/TargetFollowMarker.h"

namespace game {

// Plays the swap timeline over two cells: its two follow transforms sit on the two cells, or on one
// transform given to Play (a swap between two grid cells follows the grid's pick marker).
class LineupSwapPlayer final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(LineupSwapPlayer)
  void Reflect(engine::Reflector& r) override;

  void Stop();
  void Play(ItemDataBinding* first, ItemDataBinding* second, engine::Transform* follow);
  ItemDataBinding* First() const noexcept { return m_first.Get(); }
  ItemDataBinding* Second() const noexcept { return m_second.Get(); }

  engine::Ref<engine::PlayableDirector> m_director;
  engine::Ref<engine::Transform> m_followFirst;
  engine::Ref<engine::Transform> m_followSecond;

 private:
  engine::Ref<ItemDataBinding> m_first;
  engine::Ref<ItemDataBinding> m_second;
};

class LineupPanel final : public MenuListView {
 public:
  ENGINE_TYPE_NAME(LineupPanel)
  LineupPanel();
  void Reflect(engine::Reflector& r) override;

  // One cell per saved lineup entry, in order, each with its object, category key and column.
  void Build();
  // Makes the lineup the wanted objects (row indexes) in the wanted order: lineup cells whose object
  // is not wanted swap with the grid cells holding wanted objects, pairwise in order; then the
  // lineup cells are reordered by the wanted list.
  void ApplyIds(const std::vector<int>& wanted, const std::vector<ItemDataBinding*>& gridCells);
  // Every position's row index to the saved lineup, then a save.
  void SaveLineup() const;
  std::vector<int> LineupIds() const;
  bool Contains(const ItemDataBinding* binding) const;
  const std::vector<engine::Ref<ItemDataBinding>>& Cells() const noexcept { return m_cells; }

  ItemDataBinding* Current() const noexcept { return m_current.Value().Get(); }
  ItemDataBinding* Picked() const noexcept { return m_picked.Value().Get(); }
  ItemDataBinding* LastPicked() const noexcept { return m_lastPicked.Get(); }
  void SetPicked(ItemDataBinding* cell);

  // Switch cue when the index changes; the cell's object on the display; the cell becomes current.
  void OnSelect(ViewCommand command) override;

  engine::Ref<engine::GameObject> m_cellPrefab;
  engine::Ref<engine::Transform> m_cellParent;
  engine::Ref<DisplayObjectViewer> m_viewer;
  engine::Ref<ItemDataBinding> m_detail;
  engine::Ref<TargetFollowMarker> m_lineupMarker;
  engine::Ref<TargetFollowMarker> m_gridMarker;
  engine::Ref<LineupSwapPlayer> m_swapPlayer;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowCurrent(ItemDataBinding* cell);
  void OnPick(ItemDataBinding* previous, ItemDataBinding* current);
  void SwapCells(ItemDataBinding& first, ItemDataBinding& second);

  engine::rx::ReactiveProperty<engine::Ref<ItemDataBinding>> m_current;
  std::vector<engine::Ref<ItemDataBinding>> m_cells;
  engine::rx::ReactiveProperty<engine::Ref<ItemDataBinding>> m_picked;
  engine::Ref<ItemDataBinding> m_lastPicked;
  engine::rx::DisposablePtr m_currentSubscription;
};

}  // namespace game
