#pragma once
// ItemDataBinding: the scene component of one item card, bound to a row of the object table by
// its position (RowIndex), with a category number (CategoryKey) under whose decimal text it shows
// its category. This form carries the card's data and the operations that copy, swap and show
// cards; filling the widgets from the master data and the saved achievements comes with the item
// views. Every widget reference may be missing; operations skip a missing widget.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class ItemDataBinding;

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

  // Binds the card to the row at that position of the object table.
  void SetId(int rowIndex);
  // Binds to the other card's row, then takes its category key.
  void CopyFrom(const ItemDataBinding& other);
  void SetFromRecord(const IdValuePair& pair);
  IdValuePair ToPair() const { return IdValuePair(RowIndex(), CategoryKey()); }
  // Exchanges the two cards' rows and category keys.
  static void Swap(ItemDataBinding& first, ItemDataBinding& second);

  int RowIndex() const noexcept { return m_rowIndex; }
  int CategoryKey() const noexcept { return m_categoryKey; }
  void SetCategoryKey(int key) { m_categoryKey = key; }
  int GridRow() const noexcept { return m_gridRow; }
  void SetGridRow(int row) { m_gridRow = row; }
  int GridColumn() const noexcept { return m_gridColumn; }
  void SetGridColumn(int column) { m_gridColumn = column; }

  bool IsShown() const noexcept { return m_shown.Value(); }
  void SetShown(bool shown) { m_shown.SetValue(shown); }
  engine::rx::ReactiveProperty<bool>& Shown() noexcept { return m_shown; }
  engine::rx::ReactiveProperty<bool>& Unlocked() noexcept { return m_unlocked; }

  // The icon's enabled state when there is an icon, else the unlocked visual's, else false.
  bool IsVisible() const;
  // Shows or hides the card's two display widgets (the icon and the unlocked visual).
  void SetVisible(bool visible);

  engine::ui::Image* Icon() const noexcept { return m_icon.Get(); }
  void SetIcon(engine::ui::Image* icon) { m_icon = engine::Ref<engine::ui::Image>(icon); }
  engine::Behaviour* UnlockedVisual() const noexcept { return m_unlockedVisual.Get(); }
  void SetUnlockedVisual(engine::Behaviour* visual) { m_unlockedVisual = engine::Ref<engine::Behaviour>(visual); }

 private:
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
  int m_rowIndex = 0;
  int m_categoryKey = 0;
  int m_gridRow = 0;
  int m_gridColumn = 0;
  engine::rx::ReactiveProperty<bool> m_shown{true};
  engine::rx::ReactiveProperty<bool> m_unlocked{true};
};

}  // namespace game
