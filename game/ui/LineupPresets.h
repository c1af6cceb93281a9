#pragma once
// LineupPresets: the rules behind the item viewer's presets panel, apart from its widgets: which
// object sets can be offered, the row indexes a set puts into the lineup, and whether a stored
// lineup slot may be loaded.
//
// A set names one object per kind: `Idx_k` is the object for kind k (lineup position k). It is
// offered only when its eleven objects are distinct and all available (on screen in the grid or the
// lineup). A stored slot comes from the save file: it is loaded only when it holds eleven distinct
// row indexes of enabled, unlocked objects of the object table.

#include <string_view>
#include <vector>

#include "game/masterdata/ObjectSetMaster.h"

namespace game::LineupPresets {

constexpr int LineupLength = 11;

// The set's object Ids by kind, 0 first.
std::vector<std::string_view> ObjectIds(const ObjectSetMaster& set);
// Whether the set can be offered, given the row indexes of the available objects.
bool IsOffered(const ObjectSetMaster& set, const std::vector<int>& availableRows);
// The sets to offer, in table order.
std::vector<const ObjectSetMaster*> OfferedSets(const std::vector<int>& availableRows);
// The row indexes of an offered set's objects by kind (an Id missing from the object table gives -1).
std::vector<int> SetRowIndexes(const ObjectSetMaster& set);
// Whether a stored lineup may become the lineup.
bool IsLoadableLineup(const std::vector<int>& lineup);

}  // namespace game::LineupPresets
