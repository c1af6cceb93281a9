/*
 * Turns serialized view pairs into lookup links at Awake, then answers focus moves by scanning
 * those links in order. Reflect must fill the records before Awake reads them; later edits to the
 * records do not reach the links.
 */
#include "game/ui/ViewLinkTable.h"

#include <memory>

#include "engine/core/Reflector.h"
#include "game/ui/MenuListView.h"

namespace game {

void ViewLinkRecord::Reflect(engine::Reflector& r) {
  r.Field("m_first", m_first);
  r.Field("m_firstMin", m_firstMin);
  r.Field("m_firstMax", m_firstMax);
  r.Field("m_second", m_second);
  r.Field("m_secondMin", m_secondMin);
  r.Field("m_secondMax", m_secondMax);
}

void ViewLinkTable::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_refA", m_refA);
  r.Field("m_refB", m_refB);
  r.Field("m_refC", m_refC);
  r.Field("m_refD", m_refD);
  r.Field("m_refE", m_refE);
  // The serialized key is "m_links" although it fills m_records; the runtime links in m_links are
  // not reflected.
  r.Field("m_links", m_records);
}

void ViewLinkTable::Awake() {
  for (const ViewLinkRecord& record : m_records) {
    PairLookup link;
    auto first = std::make_shared<PairLookupRangeEntry>();
    first->Target = engine::Ref<engine::Object>(record.m_first.Get());
    first->MinIndex = record.m_firstMin;
    first->MaxIndex = record.m_firstMax;
    auto second = std::make_shared<PairLookupRangeEntry>();
    second->Target = engine::Ref<engine::Object>(record.m_second.Get());
    second->MinIndex = record.m_secondMin;
    second->MaxIndex = record.m_secondMax;
    link.First = first;
    link.Second = second;
    // Appends without clearing, so links added through Links() before Awake stay ahead and win in
    // FindIndex.
    m_links.push_back(std::move(link));
  }
}

int ViewLinkTable::FindIndex(const MenuListView* from, const MenuListView* to) const {
  for (const PairLookup& link : m_links) {
    if (link.Matches(from, to)) return link.TryGetPartner(from, to);
  }
  // A matched link can also give 0, so callers cannot tell the two cases apart.
  return 0;
}

engine::Component* ViewLinkTable::Reference(int index) const {
  switch (index) {
    case 0: return m_refA.Get();
    case 1: return m_refB.Get();
    case 2: return m_refC.Get();
    case 3: return m_refD.Get();
    case 4: return m_refE.Get();
    // Any index outside 0 to 4, negatives included, gives null.
    default: return nullptr;
  }
}

}  // namespace game
