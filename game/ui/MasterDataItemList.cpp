/*
 * Exposes the panels to reflection and searches the cursor links; m_links is not reflected, so it
 * has to be filled through Links().
 */
#include "game/ui/MasterDataItemList.h"

#include "engine/core/Reflector.h"

namespace game {

void MasterDataItemList::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_grid", m_grid);
  r.Field("m_back", m_back);
  r.Field("m_lineup", m_lineup);
  r.Field("m_sort", m_sort);
  r.Field("m_presets", m_presets);
}

int MasterDataItemList::FindIndex(const engine::Object* first, const engine::Object* second) const {
  for (const PairLookup& link : m_links) {
    // The first match decides, so the order of the links matters.
    if (link.Matches(first, second)) return link.TryGetPartner(first, second);
  }
  return 0;
}

}  // namespace game
