#include "game/ui/ItemDataBinding.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Reflector.h"

namespace game {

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

void ItemDataBinding::SetId(int rowIndex) {
  m_rowIndex = rowIndex;
  // Every binding applies the unlocked or locked look again.
  m_unlocked.SetValueAndForceNotify(m_unlocked.Value());
}

void ItemDataBinding::CopyFrom(const ItemDataBinding& other) {
  SetId(other.RowIndex());
  m_categoryKey = other.CategoryKey();
}

void ItemDataBinding::SetFromRecord(const IdValuePair& pair) {
  SetId(pair.RowIndex);
  m_categoryKey = pair.CategoryKey;
}

void ItemDataBinding::Swap(ItemDataBinding& first, ItemDataBinding& second) {
  const IdValuePair snapshot = first.ToPair();
  first.SetFromRecord(second.ToPair());
  second.SetFromRecord(snapshot);
}

bool ItemDataBinding::IsVisible() const {
  if (m_icon) return m_icon->IsEnabled();
  if (m_unlockedVisual) return m_unlockedVisual->IsEnabled();
  return false;
}

void ItemDataBinding::SetVisible(bool visible) {
  if (m_icon) m_icon->SetEnabled(visible);
  if (m_unlockedVisual) m_unlockedVisual->SetEnabled(visible);
}

}  // namespace game
