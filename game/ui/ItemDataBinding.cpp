/*
 * Binds an item card to a row of the object table and dresses its widgets for the unlocked or
 * locked state. SetId is the centre: it fills in the row, the achievement and the saved record,
 * then forces a notification on m_unlocked, whose subscriber picks the look. The looks read those
 * stored members instead of taking arguments, so the members must be up to date before the
 * notification. CopyFrom, SetFromRecord and Swap carry a card's data as a pair of row index and
 * category key and end in the same SetId, which derives the rest again.
 */
#include "game/ui/ItemDataBinding.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/rx/Disposable.h"
#include "game/audio/SoundApi.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/ObjectAssetCache.h"
#include "game/services/save/SaveManager.h"
#include "game/ui/LocalizedLabel.h"
#include "game/ui/MenuItem.h"

namespace game {
namespace {

const engine::Color White{1, 1, 1, 1};
const engine::Color Black{0, 0, 0, 1};

std::string Lookup(std::string_view table, std::string_view entry) {
  return LocalizedLabel::Resolve(LocalizedStringRef{std::string(table), std::string(entry), {}});
}

template <class T>
void Enable(const engine::Ref<T>& widget, bool enabled) {
  if (widget) widget->SetEnabled(enabled);
}

void SetText(const engine::Ref<engine::ui::Text>& widget, std::string_view text) {
  if (widget) widget->SetText(text);
}

}  // namespace

IdValuePair::IdValuePair(const ItemDataBinding* binding) {
  if (!binding) throw engine::NullReferenceException("IdValuePair: the card is missing");
  RowIndex = binding->RowIndex();
  CategoryKey = binding->CategoryKey();
}

void ItemDataBinding::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_icon", m_icon);
  r.Field("m_lockedIcon", m_lockedIcon);
  r.Field("m_frame", m_frame);
  r.Field("m_unlockedVisual", m_unlockedVisual);
  r.Field("m_nameText", m_nameText);
  r.Field("m_categoryText", m_categoryText);
  r.Field("m_conditionFrame", m_conditionFrame);
  r.Field("m_conditionText", m_conditionText);
  r.Field("m_progressText", m_progressText);
  r.Field("m_achievedMark", m_achievedMark);
}

void ItemDataBinding::Awake() { Subscribe(); }

// Runs from Awake and from SetId, whichever comes first. The flag keeps later calls from adding
// more subscriptions, which would apply each look several times.
void ItemDataBinding::Subscribe() {
  if (m_subscribed) return;
  m_subscribed = true;
  // Skip(1) drops the value delivered on subscribing. m_unlocked starts as true, so without it a
  // card would take the unlocked look before it has a row.
  engine::rx::AddTo(m_unlocked.Skip(1).Subscribe([this](const bool& unlocked) {
    if (unlocked) {
      ApplyUnlockedLook();
    } else {
      ApplyLockedLook();
    }
  }),
                    this);
  engine::rx::AddTo(m_shown.Skip(1).Subscribe([this](const bool& shown) { ApplyShown(shown); }), this);
}

void ItemDataBinding::SetId(int rowIndex) {
  Subscribe();  // a card bound before it woke still gets its look
  // Stored before the range check, so after a failed binding RowIndex() gives the rejected index
  // while m_row still points to the earlier row. In a table of 40 rows, 39 is the last index
  // accepted and 40 logs the error.
  m_rowIndex = rowIndex;
  const ObjectMasterTable& table = MasterDataStore::ObjectTable();
  if (rowIndex < 0 || rowIndex >= table.Count()) {
    engine::Log::Error("ItemDataBinding: no object row at index " + std::to_string(rowIndex) + " (the table has " +
                       std::to_string(table.Count()) + "); the card is left as it was");
    return;
  }
  const ObjectMaster& row = *table.Rows()[static_cast<size_t>(rowIndex)];
  SetRow(row);
  // Both are cleared first because a row without an unlock achievement skips the block below and
  // would otherwise keep the previous object's condition and progress.
  m_record.reset();
  m_achievement = nullptr;
  bool unlocked = true;
  const std::string_view unlockId = row.UnlockAchievementId().View();
  if (!unlockId.empty()) {
    m_achievement = MasterDataStore::AchievementTable().FindById(unlockId);
    std::shared_ptr<AchievementProgressRecord> record;
    if (SaveManager::Instance().TryGetAchievementRecord(unlockId, record) && record) {
      m_record = std::move(record);
      unlocked = m_record->IsCompleted();
    }
  }
  // Must come last, since the look reads the row, record and achievement set above. Forcing
  // matters when two bindings give the same state: going from one unlocked object to another would
  // otherwise raise no notification and leave the condition widgets of the first.
  m_unlocked.SetValueAndForceNotify(unlocked);
}

// Keeps the row's address, not a copy, so the row must outlive its use by the card. Called on its
// own, it changes neither RowIndex nor the unlocked state.
void ItemDataBinding::SetRow(const ObjectMaster& row) {
  m_row = &row;
  // A card with neither icon skips the lookup, and so logs no error for an object without cached
  // assets.
  if (m_icon || m_lockedIcon) {
    const auto& assets = ObjectAssetCache::Instance().Assets();
    const auto found = assets.find(row.ID().View());
    if (found == assets.end()) {
      engine::Log::Error("ItemDataBinding: object " + std::string(row.ID().View()) +
                         " has no cached assets; its icon is left as it was");
    } else {
      if (m_icon) m_icon->SetSprite(found->second.Sprite());
      if (m_lockedIcon) m_lockedIcon->SetSprite(found->second.Sprite());
    }
  }
  SetText(m_nameText, Lookup(NameTable, row.ID().View()));
  SetText(m_categoryText, CategoryString());
}

// Reads the key at the time of the call. SetCategoryKey does not redraw, so a new key shows once
// SetRow or one of the looks runs again.
std::string ItemDataBinding::CategoryString() const { return Lookup(CategoryTable, std::to_string(m_categoryKey)); }

void ItemDataBinding::ApplyUnlockedLook() {
  if (!m_unlockedVisual) {
    if (m_icon) {
      m_icon->SetEnabled(true);
      m_icon->SetColor(White);
    }
  } else {
    Enable(m_icon, false);
    m_unlockedVisual->SetEnabled(true);
  }
  Enable(m_lockedIcon, false);
  // The locked look replaces the name with a general text, so the real name has to be restored
  // when m_unlocked changes without a new binding.
  if (m_row) SetText(m_nameText, Lookup(NameTable, m_row->ID().View()));
  SetText(m_categoryText, CategoryString());
  if (!m_record) {
    // Switched off explicitly, because the look of an earlier object may have left these widgets
    // on.
    Enable(m_conditionFrame, false);
    Enable(m_conditionText, false);
    Enable(m_progressText, false);
    Enable(m_achievedMark, false);
    return;
  }
  Enable(m_conditionFrame, true);
  Enable(m_conditionText, true);
  SetText(m_conditionText, Lookup(ConditionTable, m_record->Id));
  if (m_achievedMark) {
    m_achievedMark->SetEnabled(true);
    Enable(m_progressText, false);
  } else {
    Enable(m_progressText, true);
    SetText(m_progressText, Lookup(TextTable, AchievedEntry));
  }
}

void ItemDataBinding::ApplyLockedLook() {
  Enable(m_unlockedVisual, false);
  if (!m_lockedIcon) {
    if (m_icon) {
      m_icon->SetColor(Black);
      m_icon->SetEnabled(true);
    }
  } else {
    m_lockedIcon->SetEnabled(true);
    Enable(m_icon, false);
  }
  SetText(m_nameText, Lookup(TextTable, LockedNameEntry));
  SetText(m_categoryText, CategoryString());
  Enable(m_conditionFrame, true);
  Enable(m_conditionText, true);
  // SetId gives the locked state only together with a record, but Unlocked() hands out the
  // property, so it can turn false without one; the count then falls back to 0. A counter of 3
  // with a target of 10 shows as "3/10".
  const int counter = m_record ? m_record->Counter.Value() : 0;
  const int target = m_achievement ? m_achievement->TargetCount() : (m_record ? m_record->Target : 0);
  if (m_record) SetText(m_conditionText, Lookup(ConditionTable, m_record->Id));
  Enable(m_progressText, true);
  SetText(m_progressText, std::to_string(counter) + std::string(ProgressSeparator) + std::to_string(target));
  Enable(m_achievedMark, false);
}

void ItemDataBinding::ApplyShown(bool shown) {
  Enable(m_icon, shown);
  Enable(m_lockedIcon, shown);
  Enable(m_frame, shown);
  Enable(m_unlockedVisual, shown);
  Enable(m_nameText, shown);
  Enable(m_categoryText, shown);
  Enable(m_conditionText, shown);
  Enable(m_conditionFrame, shown);
  Enable(m_progressText, shown);
  Enable(m_achievedMark, shown);
}

void ItemDataBinding::CopyFrom(const ItemDataBinding& other) { SetFromRecord(other.ToPair()); }

void ItemDataBinding::SetFromRecord(const IdValuePair& pair) {
  // The key first, so that the binding shows the new category's text.
  m_categoryKey = pair.CategoryKey;
  SetId(pair.RowIndex);
}

// The snapshot is needed because the first card is overwritten before the second is filled. With
// first (row 3, key 1) and second (row 7, key 2), first becomes (7, 2) and second then takes (3,
// 1) from the snapshot.
void ItemDataBinding::Swap(ItemDataBinding& first, ItemDataBinding& second) {
  const IdValuePair snapshot = first.ToPair();
  first.SetFromRecord(second.ToPair());
  second.SetFromRecord(snapshot);
}

// Looks the row up by index instead of using m_row, so after a binding with an index outside the
// table it stays silent and does not play the previous object's cue.
void ItemDataBinding::PlayCue() const {
  const ObjectMasterTable& table = MasterDataStore::ObjectTable();
  if (m_rowIndex < 0 || m_rowIndex >= table.Count()) return;
  SoundApi::PlaySecondaryCue(table.Rows()[static_cast<size_t>(m_rowIndex)]->voiceID().View(), false);
}

std::string_view ItemDataBinding::Alias() const { return m_row ? m_row->Name().View() : std::string_view(); }

game::MenuItem* ItemDataBinding::MenuItem() const { return GetComponent<game::MenuItem>(); }

bool ItemDataBinding::IsVisible() const {
  if (m_icon) return m_icon->IsEnabled();
  if (m_unlockedVisual) return m_unlockedVisual->IsEnabled();
  return false;
}

// Acts on the widgets directly and leaves Shown as it is. Both looks set these two widgets again,
// so the next binding to a valid row overrides the choice made here.
void ItemDataBinding::SetVisible(bool visible) {
  if (m_icon) m_icon->SetEnabled(visible);
  if (m_unlockedVisual) m_unlockedVisual->SetEnabled(visible);
}

}  // namespace game
