#pragma once
// ItemRecordPanel: the item viewer's presets panel. Its menu (a vertical list of four entries:
// object sets, load, store, revert) opens one of its lists: the object sets that can be applied,
// the eight lineup slots to load, the eight to store in, and a confirmation list whose one entry
// runs the last slot action asked for. While an entry of the set or slot lists is under the cursor
// the eleven preview cells show its objects.
//
// Applying a set or reverting changes the screen only (the viewer saves the lineup when the player
// leaves); storing and loading write the saved data at once. A stored slot comes from the save
// file: it is loaded only when it holds eleven distinct row indexes of enabled, unlocked objects,
// otherwise it counts as empty (nothing changes; a warning is logged).
//
// A set is offered when its eleven objects are distinct and all available: unlocked objects on
// screen, in the grid or in the lineup.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/task/Task.h"
#include "engine/ui/Text.h"
#include "game/masterdata/ObjectSetMaster.h"
#include "game/ui/GridSelectView.h"
#include "game/ui/ItemDataBinding.h"
#include "game/ui/LineupPanel.h"
#include "game/ui/MenuListView.h"
#include "game/ui/SpawnedListView.h"

namespace game {

class InteractionRegistry;

class ItemRecordPanel final : public MenuListView {
 public:
  ENGINE_TYPE_NAME(ItemRecordPanel)
  static constexpr int SlotCount = 8;
  enum MenuEntry { SetsEntry = 0, LoadEntry = 1, StoreEntry = 2, RevertEntry = 3 };

  void Reflect(engine::Reflector& r) override;

  // Once a visit, after the viewer registered its own panels: builds the lists, wires the menu and
  // registers the lists in the registry.
  engine::Task<> InitializeAsync(InteractionRegistry& registry, engine::CancellationToken token);

  std::vector<SpawnedListEntry> BuildSetEntries();
  std::vector<SpawnedListEntry> BuildSlotEntries(bool store);

  void StoreSlot(int slot);
  void LoadSlot(int slot);
  void ApplySet(const ObjectSetMaster& set);
  void RevertLineup();
  // Binds the confirm entry to the action, moves the focus to the confirmation list and shows the
  // text and the slot's lineup.
  void ShowConfirmation(const std::string& text, std::function<void()> action, const std::vector<int>& lineup);

  // The row indexes of the available objects (unlocked objects in the grid and the lineup).
  std::vector<int> AvailableRows() const;
  // The sets the set list offers, in table order.
  const std::vector<const ObjectSetMaster*>& OfferedSets() const noexcept { return m_offered; }

  // A vertical menu: up and down move through the entries, sideways moves leave it.
  void MoveUp(MenuCommandSender& sender, const EndHandler& atEnd) override;
  void MoveDown(MenuCommandSender& sender, const EndHandler& atEnd) override;
  void MovePrevious(MenuCommandSender& sender, const EndHandler& atEnd) override;
  void MoveNext(MenuCommandSender& sender, const EndHandler& atEnd) override;

  SpawnedListView* SetList() const noexcept { return m_setList.Get(); }
  SpawnedListView* LoadList() const noexcept { return m_loadList.Get(); }
  SpawnedListView* StoreList() const noexcept { return m_storeList.Get(); }
  SpawnedListView* ConfirmList() const noexcept { return m_confirmList.Get(); }
  const std::vector<engine::Ref<ItemDataBinding>>& Previews() const noexcept { return m_previews; }

  engine::Ref<LineupPanel> m_lineup;
  engine::Ref<GridSelectView> m_grid;
  engine::Ref<SpawnedListView> m_setList;
  engine::Ref<SpawnedListView> m_loadList;
  engine::Ref<SpawnedListView> m_storeList;
  engine::Ref<SpawnedListView> m_confirmList;
  engine::Ref<engine::ui::Text> m_confirmText;
  std::vector<engine::Ref<ItemDataBinding>> m_previews;

 protected:
  void OnDestroy() override;

 private:
  void OpenList(SpawnedListView* list);
  void ShowPreview(const std::vector<int>& rows);
  void PreviewUnderCursor(SpawnedListView* list);
  void Rebuild();
  void RegisterList(SpawnedListView* list);
  std::vector<int> SlotLineup(int slot) const;

  InteractionRegistry* m_registry = nullptr;
  engine::CancellationToken m_token;
  std::vector<engine::Ref<ItemDataBinding>> m_available;
  std::vector<const ObjectSetMaster*> m_offered;
  std::function<void()> m_pendingAction;
  const SpawnedListView* m_previewList = nullptr;
  int m_previewPosition = -1;
};

}  // namespace game
