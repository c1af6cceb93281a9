/*
 * Runs the menu that fills the lineup from a ready-made object set, stores it in or loads it from
 * a numbered slot, or reverts it to the saved one. InitializeAsync builds the lists and registers
 * them; the panel's own entries then open a list through the registry's focus change. Submitting a
 * set applies it at once, while a slot entry first parks its work in m_pendingAction and moves the
 * focus to the confirm list, whose single entry runs it. While a list is current,
 * PreviewUnderCursor keeps the preview cards in step with its cursor.
 */
#include "game/ui/ItemRecordPanel.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/localization/LocalizationSettings.h"
#include "game/audio/SoundApi.h"
#include "game/audio/SoundCueNames.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/services/save/SaveManager.h"
#include "game/ui/InteractionRegistry.h"
#include "game/ui/LineupPresets.h"
#include "game/ui/LocalizedTexts.h"
#include "game/ui/MenuItemBuilder.h"
#include "game/ui/MenuViewExtensions.h"

namespace game {
namespace {

constexpr std::string_view TextTable = "extras";
constexpr std::string_view SetNameTable = "object_sets";

std::string Localized(std::string_view table, std::string_view key, std::span<const engine::FormatArgument> arguments = {}) {
  return engine::LocalizationSettings::GetLocalizedString(table, key, arguments);
}

bool Always() { return true; }

}  // namespace

void ItemRecordPanel::Reflect(engine::Reflector& r) {
  MenuListView::Reflect(r);
  r.Field("m_lineup", m_lineup);
  r.Field("m_grid", m_grid);
  r.Field("m_setList", m_setList);
  r.Field("m_loadList", m_loadList);
  r.Field("m_storeList", m_storeList);
  r.Field("m_confirmList", m_confirmList);
  r.Field("m_confirmText", m_confirmText);
  r.Field("m_previews", m_previews);
}

// Drops the borrowed registry pointer, which the callbacks test before they move the focus, and
// the pending action, which captures this panel.
void ItemRecordPanel::OnDestroy() {
  m_registry = nullptr;
  m_pendingAction = nullptr;
  m_available.clear();
  MenuListView::OnDestroy();
}

// [SECTION] Lists

std::vector<int> ItemRecordPanel::AvailableRows() const {
  // Joins the grid cells remembered by InitializeAsync with the current lineup cells, so objects
  // already placed in the lineup count as available too. Cells that are hidden or locked are left
  // out, and a row found in both places is listed twice.
  std::vector<int> rows;
  const auto add = [&rows](const ItemDataBinding* cell) {
    if (cell && cell->IsShown() && cell->IsUnlocked()) rows.push_back(cell->RowIndex());
  };
  for (const auto& cell : m_available) add(cell.Get());
  if (LineupPanel* lineup = m_lineup.Get()) {
    for (const auto& cell : lineup->Cells()) add(cell.Get());
  }
  return rows;
}

std::vector<SpawnedListEntry> ItemRecordPanel::BuildSetEntries() {
  // Kept in the same order as the entries built below, because PreviewUnderCursor uses the list
  // position as an index into m_offered. The entries hold plain pointers to the sets, so the sets
  // must outlive them.
  m_offered = LineupPresets::OfferedSets(AvailableRows());
  std::vector<SpawnedListEntry> entries;
  for (const ObjectSetMaster* set : m_offered) {
    const std::string label = Localized(SetNameTable, std::to_string(set->Group())) + LocalizedTexts::Entry1();
    entries.emplace_back(label, [this, set](ButtonMenuItem*) { ApplySet(*set); }, &Always);
  }
  return entries;
}

// Slots count from 0 in the code and from 1 in the texts, so slot 0 is labelled and confirmed as
// number 1. Both lists share this builder, and the store flag captured by each entry selects the
// question and the action.
std::vector<SpawnedListEntry> ItemRecordPanel::BuildSlotEntries(bool store) {
  std::vector<SpawnedListEntry> entries;
  for (int slot = 0; slot < SlotCount; ++slot) {
    entries.emplace_back(
        LocalizedTexts::Entry(2) + std::to_string(slot + 1),
        [this, slot, store](ButtonMenuItem*) {
          const engine::FormatArgument number(slot + 1);
          const std::string text = Localized(TextTable, store ? "presets.confirm_store" : "presets.confirm_load", std::span(&number, 1));
          // The slot is read when the entry is submitted, not when the list is built. For a store,
          // the preview therefore shows what the slot holds before it is overwritten, not the
          // lineup about to go in.
          ShowConfirmation(
              text, [this, slot, store] { store ? StoreSlot(slot) : LoadSlot(slot); }, SlotLineup(slot));
        },
        &Always);
  }
  return entries;
}

// A slot that is absent or holds a null lineup gives an empty vector, which makes ShowPreview hide
// all its cards.
std::vector<int> ItemRecordPanel::SlotLineup(int slot) const {
  LineupPtr stored;
  if (!SaveManager::Instance().TryGetLineupSlot(slot, stored) || !stored) return {};
  return std::vector<int>(stored->begin(), stored->end());
}

// [SECTION] Actions

void ItemRecordPanel::StoreSlot(int slot) {
  LineupPanel* lineup = m_lineup.Get();
  if (!lineup) return;
  const std::vector<int> ids = lineup->LineupIds();
  SaveManager& save = SaveManager::Instance();
  // The slot gets a newly made list, so later changes in the lineup panel do not reach the stored
  // one through shared data.
  save.SetLineupSlot(slot, std::make_shared<LineupList>(ids.begin(), ids.end()));
  save.Save();
}

void ItemRecordPanel::LoadSlot(int slot) {
  SaveManager& save = SaveManager::Instance();
  LineupPtr stored;
  if (!save.TryGetLineupSlot(slot, stored) || !stored) return;
  const std::vector<int> rows(stored->begin(), stored->end());
  // Checked before anything is written, so a rejected slot leaves both the saved lineup and the
  // panel as they were.
  if (!LineupPresets::IsLoadableLineup(rows)) {
    engine::Log::Warning("ItemRecordPanel: lineup slot " + std::to_string(slot + 1) +
                         " does not hold eleven distinct unlocked objects; it counts as empty");
    return;
  }
  save.SetLineup(*stored);
  save.Save();
  // RevertLineup displays whatever lineup the save manager holds, so SetLineup has to come before
  // it.
  RevertLineup();
}

// Hands the set's rows to the lineup panel and redraws the grid, with no call to the save manager
// here, unlike LoadSlot.
void ItemRecordPanel::ApplySet(const ObjectSetMaster& set) {
  LineupPanel* lineup = m_lineup.Get();
  GridSelectView* grid = m_grid.Get();
  if (!lineup || !grid) return;
  lineup->ApplyIds(LineupPresets::SetRowIndexes(set), grid->ItemList());
  grid->Refresh();
}

void ItemRecordPanel::RevertLineup() {
  LineupPanel* lineup = m_lineup.Get();
  GridSelectView* grid = m_grid.Get();
  const LineupPtr& saved = SaveManager::Instance().GetLineup();
  if (!lineup || !grid || !saved) return;
  lineup->ApplyIds(std::vector<int>(saved->begin(), saved->end()), grid->ItemList());
  grid->Refresh();
}

// Without a confirm list or registry nothing happens, and the action is not run unconfirmed. The
// action is stored before the focus moves, so the confirm entry finds it as soon as it can be
// submitted.
void ItemRecordPanel::ShowConfirmation(const std::string& text, std::function<void()> action, const std::vector<int>& lineup) {
  SpawnedListView* confirm = m_confirmList.Get();
  if (!confirm || !m_registry) return;
  m_pendingAction = std::move(action);
  m_registry->FocusAsync<SpawnedListView>(confirm).Forget();
  // The Select cue is set just for the Reselect call; from then on the list carries the Switch
  // cue.
  confirm->SetCueName(std::string(SoundCueNames::Select));
  MenuViewExtensions::Reselect(confirm);
  confirm->SetCueName(std::string(SoundCueNames::Switch));
  if (engine::ui::Text* label = m_confirmText.Get()) label->SetText(text);
  ShowPreview(lineup);
}

// [SECTION] Preview

void ItemRecordPanel::ShowPreview(const std::vector<int>& rows) {
  for (size_t i = 0; i < m_previews.size(); ++i) {
    ItemDataBinding* preview = m_previews[i].Get();
    if (!preview) continue;
    const bool used = i < rows.size();
    preview->GetGameObject()->SetActive(used);
    if (used) preview->SetId(rows[i]);
  }
}

void ItemRecordPanel::PreviewUnderCursor(SpawnedListView* list) {
  const int position = list->Position();
  // This runs repeatedly while a list is current, so an unchanged list and position return early
  // instead of binding the cards again.
  if (list == m_previewList && position == m_previewPosition) return;
  // Recorded for the confirm list as well, though it matches neither branch below: the preview set
  // by ShowConfirmation stays, and going back to a slot list counts as a change, so a slot just
  // stored is read afresh.
  m_previewList = list;
  m_previewPosition = position;
  if (position < 0) return;
  if (list == m_setList.Get()) {
    if (position < static_cast<int>(m_offered.size())) ShowPreview(LineupPresets::SetRowIndexes(*m_offered[static_cast<size_t>(position)]));
  } else if (list == m_loadList.Get() || list == m_storeList.Get()) {
    ShowPreview(SlotLineup(position));
  }
}

// [SECTION] Menu and input

void ItemRecordPanel::OpenList(SpawnedListView* list) {
  if (!list || !m_registry) return;
  SoundApi::PlaySoundCue(SoundCueNames::Select);
  // The completion may run after a focus change that takes frames, so it holds a Ref and tests it
  // instead of relying on the plain pointer.
  const engine::Ref<SpawnedListView> target(list);
  m_registry->FocusAsync<SpawnedListView>(list, [target] {
    if (SpawnedListView* l = target.Get()) MenuViewExtensions::Reselect(l);
  }).Forget();
  SetCueName(std::string(SoundCueNames::Switch));
}

// The set entries depend on AvailableRows, so m_available must be filled before this call.
void ItemRecordPanel::Rebuild() {
  if (m_setList) m_setList->Rebuild(BuildSetEntries());
  if (m_loadList) m_loadList->Rebuild(BuildSlotEntries(false));
  if (m_storeList) m_storeList->Rebuild(BuildSlotEntries(true));
  if (m_confirmList) {
    m_confirmList->Rebuild({SpawnedListEntry(
        Localized(TextTable, "presets.confirm"),
        [this](ButtonMenuItem*) {
          SoundApi::PlaySoundCue(SoundCueNames::SwapCue);
          // Runs a local copy, so the function being executed stays alive even if the action
          // replaces or clears m_pendingAction.
          if (std::function<void()> action = m_pendingAction) action();
          if (m_registry) m_registry->FocusAsync<ItemRecordPanel>(this).Forget();
        },
        &Always)});
  }
}

// Up and down move the list's cursor and left and right are unbound. Submit goes to the entry for
// both button and pointer, a pointer select focuses the list, and cancel returns to this panel.
// FocusAsync searches registered targets, so that return needs the panel itself in the registry
// too.
void ItemRecordPanel::RegisterList(SpawnedListView* list) {
  if (!list || !m_registry) return;
  // Shared by the up and down callbacks, which keep the sender alive after this method returns.
  auto sender = std::make_shared<MenuCommandSender>(MenuCommandSender::Create(list));
  const engine::Ref<SpawnedListView> self(list);
  const auto submit = [](MenuItem* entry) {
    if (entry) entry->Submit();
  };
  m_registry->Register(
      list, [self, sender](MenuListView*) { if (self) self->MovePrevious(*sender, [] {}); },
      [self, sender](MenuListView*) { if (self) self->MoveNext(*sender, [] {}); }, nullptr, nullptr, submit,
      [this, self](MenuItem*) { if (m_registry && self) m_registry->FocusAsync<SpawnedListView>(self.Get()).Forget(); }, submit,
      [this](MenuItem*) {
        SoundApi::PlaySoundCue(SoundCueNames::Decide);
        if (m_registry) m_registry->FocusAsync<ItemRecordPanel>(this).Forget();
      },
      m_token, nullptr, nullptr, nullptr, [this, self] { if (self) PreviewUnderCursor(self.Get()); });
}

// Order matters: the registry and token are stored before RegisterList uses them, the grid cells
// are collected before Rebuild asks for the available rows, and the lists get their entries before
// Register binds their handlers. The registry is kept by address, so it must stay alive while the
// panel uses it.
engine::Task<> ItemRecordPanel::InitializeAsync(InteractionRegistry& registry, engine::CancellationToken token) {
  m_registry = &registry;
  m_token = token;
  m_available.clear();
  if (GridSelectView* grid = m_grid.Get()) {
    for (ItemDataBinding* cell : grid->ItemList()) m_available.emplace_back(cell);
  }
  Rebuild();
  ShowPreview({});
  if (ObjectListPanel* list = List()) {
    using Builder = MenuItemBuilder<ItemRecordPanel*>;
    // An index past the end of the list, or an entry that is not a ButtonMenuItem, is skipped, so
    // a menu with fewer entries still initializes.
    const auto wire = [&](int index, void (*action)(ItemRecordPanel*)) {
      if (index >= list->Count()) return;
      if (auto* entry = dynamic_cast<ButtonMenuItem*>(&list->GetItem(index))) Builder::Begin(*entry, this).OnSubmit(action);
    };
    wire(SetsEntry, [](ItemRecordPanel* p) { p->OpenList(p->m_setList.Get()); });
    wire(LoadEntry, [](ItemRecordPanel* p) { p->OpenList(p->m_loadList.Get()); });
    wire(StoreEntry, [](ItemRecordPanel* p) { p->OpenList(p->m_storeList.Get()); });
    wire(RevertEntry, [](ItemRecordPanel* p) {
      SoundApi::PlaySoundCue(SoundCueNames::Select);
      p->RevertLineup();
    });
  }
  for (SpawnedListView* list : {m_setList.Get(), m_loadList.Get(), m_storeList.Get(), m_confirmList.Get()}) RegisterList(list);
  co_return;
}

// Names the base class explicitly, because this class's own MovePrevious goes straight to atEnd
// and would never move the cursor. MoveDown does the same with MoveNext.
void ItemRecordPanel::MoveUp(MenuCommandSender& sender, const EndHandler& atEnd) { MenuListView::MovePrevious(sender, atEnd); }
void ItemRecordPanel::MoveDown(MenuCommandSender& sender, const EndHandler& atEnd) { MenuListView::MoveNext(sender, atEnd); }
// Treats the request as if the cursor were already at the end: no entry changes and the caller's
// handler decides what follows. MoveNext behaves alike.
void ItemRecordPanel::MovePrevious(MenuCommandSender& sender, const EndHandler& atEnd) {
  (void)sender;
  atEnd();
}
void ItemRecordPanel::MoveNext(MenuCommandSender& sender, const EndHandler& atEnd) {
  (void)sender;
  atEnd();
}

}  // namespace game
