/*
 * Counts the object table's enabled rows and the unlocked ones among them in a single pass, then
 * writes both numbers into the text.
 */
#include "game/ui/CollectionCountText.h"

#include <string>

#include "engine/core/Reflector.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/ui/DisplayObjectViewer.h"
#include "game/ui/ItemDataBinding.h"

namespace game {

void CollectionCountText::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_text", m_text);
}

void CollectionCountText::Fill() {
  int enabled = 0, unlocked = 0;
  for (const auto& row : MasterDataStore::ObjectTable().Rows()) {
    if (!row->enable()) continue;
    ++enabled;
    if (DisplayObjectViewer::IsObjectUnlocked(*row)) ++unlocked;
  }
  // The guard covers a component without a text: the counts are then dropped.
  if (m_text) {
    m_text->SetText(std::to_string(unlocked) + std::string(ItemDataBinding::ProgressSeparator) + std::to_string(enabled));
  }
}

}  // namespace game
