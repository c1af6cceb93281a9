#pragma once
// ViewLinkTable: the links between the list views of an item screen. When the focus moves from one
// view to another, FindIndex answers which index to select in the view that receives it: the first
// link joining the two views whose end in the view left accepts that view's current index gives its
// other end's index; no such link gives 0.
//
// A scene sets the links as records (two views, each with the range of indexes it covers; the index
// given for an end is the lowest of its range); code may set PairLookup links directly.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/ui/PairLookup.h"

namespace game {

class MenuListView;

// One link as a scene writes it.
struct ViewLinkRecord {
  engine::Ref<engine::Component> m_first;
  int m_firstMin = 0;
  int m_firstMax = 0;
  engine::Ref<engine::Component> m_second;
  int m_secondMin = 0;
  int m_secondMax = 0;
  void Reflect(engine::Reflector& r);
};

class ViewLinkTable final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(ViewLinkTable)
  void Reflect(engine::Reflector& r) override;

  int FindIndex(const MenuListView* from, const MenuListView* to) const;

  std::vector<PairLookup>& Links() noexcept { return m_links; }
  // The five references the table holds for its screen.
  engine::Component* Reference(int index) const;

 protected:
  // Turns the scene's records into links, in order.
  void Awake() override;

 private:
  engine::Ref<engine::Component> m_refA, m_refB, m_refC, m_refD, m_refE;
  std::vector<ViewLinkRecord> m_records;
  std::vector<PairLookup> m_links;
};

}  // namespace game
