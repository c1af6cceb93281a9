#pragma once
// MasterDataItemList: the item viewer's view. It holds the viewer's five panels (the grid, the
// back panel, the lineup panel, the sort panel, the presets panel) and the cursor links between
// panels: FindIndex gives the entry of the second panel that goes with the first, the partner index
// of the first link that matches the two, 0 without one.

#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/ui/EntryPanels.h"
#include "game/ui/GridSelectView.h"
#include "game/ui/ItemRecordPanel.h"
#include "game/ui/LineupPanel.h"
#include "game/ui/PairLookup.h"

namespace game {

class MasterDataItemList final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(MasterDataItemList)
  void Reflect(engine::Reflector& r) override;

  int FindIndex(const engine::Object* first, const engine::Object* second) const;
  std::vector<PairLookup>& Links() noexcept { return m_links; }

  engine::Ref<GridSelectView> m_grid;
  engine::Ref<BackEntryPanel> m_back;
  engine::Ref<LineupPanel> m_lineup;
  engine::Ref<SortEntryPanel> m_sort;
  engine::Ref<ItemRecordPanel> m_presets;

 private:
  std::vector<PairLookup> m_links;
};

}  // namespace game
