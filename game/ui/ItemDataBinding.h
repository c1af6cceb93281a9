#pragma once
// ItemDataBinding: the scene component of one item card (a cell of the item grid, a lineup slot,
// the detail card of the item screens). It is bound to a row of the object table by the row's
// position (RowIndex) and shows the object's icon and name, the category text of CategoryKey and,
// for an object unlocked through an achievement, the condition text and the player's progress.
//
// Texts come from three string tables: NameTable by the object's ID, CategoryTable by the decimal
// text of CategoryKey, ConditionTable by the achievement's ID (LocalizedLabel::Resolve, the active
// language, then English).
//
// Binding (SetId): the row's unlock achievement decides the look. No unlock achievement, or no saved
// record of it: unlocked. A saved record: unlocked when it is completed. Every binding notifies
// Unlocked (forced), so the look below is applied each time:
//   unlocked: the icon in white (or the unlocked visual instead, when the card has one), the locked
//     icon off, the name and category; with a record also the condition and the achieved mark (or the
//     achieved text in the progress text), without one no condition, progress or mark;
//   locked: the icon in black (or the locked icon instead), the locked name, the category, the
//     condition and the progress "counter/target" (the achievement's target count, or the record's
//     own target when the achievement table lacks the row), no achieved mark.
// Shown: a change enables or disables all ten widgets, nothing else.
//
// Row indexes come from saved data: an index outside the object table, or a row whose icon is not
// in the object asset cache, logs an error and leaves the card (or its icon) as it was; the card keeps
// the index. Every widget reference may be missing; operations skip a missing widget.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class AchievementMaster;
class ItemDataBinding;
class MenuItem;
class ObjectMaster;
struct AchievementProgressRecord;

// A card's data while cards are reordered.
struct IdValuePair {
  int RowIndex = 0;
  int CategoryKey = 0;
  IdValuePair() = default;
  IdValuePair(int rowIndex, int categoryKey) : RowIndex(rowIndex), CategoryKey(categoryKey) {}
  // A snapshot of a card (a missing card is a NullReferenceException).
  explicit IdValuePair(const ItemDataBinding* binding);
};

class ItemDataBinding : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(ItemDataBinding)
  void Reflect(engine::Reflector& r) override;

  // String tables and texts of the cards.
  static constexpr std::string_view NameTable = "object_names";
  static constexpr std::string_view ConditionTable = "achievements";
  static constexpr std::string_view CategoryTable = "object_groups";
  static constexpr std::string_view TextTable = "dataviews";  // the locked name and achieved texts
  static constexpr std::string_view LockedNameEntry = "locked_name";
  static constexpr std::string_view AchievedEntry = "achieved";
  static constexpr std::string_view ProgressSeparator = "/";

  // Binds the card to the row at that position of the object table (see above).
  void SetId(int rowIndex);
  // Stores the row and shows its icon, name and category text.
  void SetRow(const ObjectMaster& row);
  // Takes the other card's row and category key.
  void CopyFrom(const ItemDataBinding& other);
  void SetFromRecord(const IdValuePair& pair);
  IdValuePair ToPair() const { return IdValuePair(RowIndex(), CategoryKey()); }
  // Exchanges the two cards' rows and category keys (a card swapped with itself stays as it is).
  static void Swap(ItemDataBinding& first, ItemDataBinding& second);
  // Plays the object's presentation cue on the secondary voices; nothing for an index outside the table.
  void PlayCue() const;

  // The bound row (null until a binding found one), its unlock achievement and saved record.
  const ObjectMaster* Row() const noexcept { return m_row; }
  const AchievementMaster* Achievement() const noexcept { return m_achievement; }
  const std::shared_ptr<AchievementProgressRecord>& AchievementRecord() const noexcept { return m_record; }
  // The bound row's alias (empty when unbound).
  std::string_view Alias() const;
  // The MenuItem of the card's game object, through which list views select and submit it.
  game::MenuItem* MenuItem() const;

  int RowIndex() const noexcept { return m_rowIndex; }
  int CategoryKey() const noexcept { return m_categoryKey; }
  void SetCategoryKey(int key) { m_categoryKey = key; }
  int GridRow() const noexcept { return m_gridRow; }
  void SetGridRow(int row) { m_gridRow = row; }
  int GridColumn() const noexcept { return m_gridColumn; }
  void SetGridColumn(int column) { m_gridColumn = column; }

  bool IsShown() const noexcept { return m_shown.Value(); }
  void SetShown(bool shown) { m_shown.SetValue(shown); }
  bool IsUnlocked() const noexcept { return m_unlocked.Value(); }
  engine::rx::ReactiveProperty<bool>& Shown() noexcept { return m_shown; }
  engine::rx::ReactiveProperty<bool>& Unlocked() noexcept { return m_unlocked; }

  // The icon's enabled state when there is an icon, else the unlocked visual's, else false.
  bool IsVisible() const;
  // Shows or hides the card's two display widgets (the icon and the unlocked visual).
  void SetVisible(bool visible);

  // The widgets (set in the scene; tests set them here).
  engine::ui::Image* Icon() const noexcept { return m_icon.Get(); }
  void SetIcon(engine::ui::Image* icon) { m_icon = engine::Ref<engine::ui::Image>(icon); }
  engine::ui::Image* LockedIcon() const noexcept { return m_lockedIcon.Get(); }
  void SetLockedIcon(engine::ui::Image* icon) { m_lockedIcon = engine::Ref<engine::ui::Image>(icon); }
  void SetFrame(engine::Behaviour* frame) { m_frame = engine::Ref<engine::Behaviour>(frame); }
  engine::Behaviour* UnlockedVisual() const noexcept { return m_unlockedVisual.Get(); }
  void SetUnlockedVisual(engine::Behaviour* visual) { m_unlockedVisual = engine::Ref<engine::Behaviour>(visual); }
  engine::ui::Text* NameText() const noexcept { return m_nameText.Get(); }
  void SetNameText(engine::ui::Text* text) { m_nameText = engine::Ref<engine::ui::Text>(text); }
  engine::ui::Text* CategoryText() const noexcept { return m_categoryText.Get(); }
  void SetCategoryText(engine::ui::Text* text) { m_categoryText = engine::Ref<engine::ui::Text>(text); }
  void SetConditionFrame(engine::Behaviour* frame) { m_conditionFrame = engine::Ref<engine::Behaviour>(frame); }
  engine::ui::Text* ConditionText() const noexcept { return m_conditionText.Get(); }
  void SetConditionText(engine::ui::Text* text) { m_conditionText = engine::Ref<engine::ui::Text>(text); }
  engine::ui::Text* ProgressText() const noexcept { return m_progressText.Get(); }
  void SetProgressText(engine::ui::Text* text) { m_progressText = engine::Ref<engine::ui::Text>(text); }
  void SetAchievedMark(engine::Behaviour* mark) { m_achievedMark = engine::Ref<engine::Behaviour>(mark); }

 protected:
  // Subscribes the looks to Unlocked and Shown (skipping their current values) before any binding.
  void Awake() override;

 private:
  void Subscribe();
  void ApplyUnlockedLook();
  void ApplyLockedLook();
  void ApplyShown(bool shown);
  std::string CategoryString() const;

  engine::Ref<engine::ui::Image> m_icon;
  engine::Ref<engine::ui::Image> m_lockedIcon;
  engine::Ref<engine::Behaviour> m_frame;
  engine::Ref<engine::Behaviour> m_unlockedVisual;
  engine::Ref<engine::ui::Text> m_nameText;
  engine::Ref<engine::ui::Text> m_categoryText;
  engine::Ref<engine::Behaviour> m_conditionFrame;
  engine::Ref<engine::ui::Text> m_conditionText;
  engine::Ref<engine::ui::Text> m_progressText;
  engine::Ref<engine::Behaviour> m_achievedMark;
  const ObjectMaster* m_row = nullptr;
  int m_rowIndex = 0;
  std::shared_ptr<AchievementProgressRecord> m_record;
  const AchievementMaster* m_achievement = nullptr;
  int m_categoryKey = 0;
  int m_gridRow = 0;
  int m_gridColumn = 0;
  engine::rx::ReactiveProperty<bool> m_shown{true};
  engine::rx::ReactiveProperty<bool> m_unlocked{true};
  bool m_subscribed = false;
};

}  // namespace game
