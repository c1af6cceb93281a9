/*
 * Decides which object sets and saved lineups can be used, by checking them against the object
 * table. Sets name objects by id and lineups by row index, so IsOffered turns rows into ids and
 * SetRowIndexes turns ids into rows. Nothing is kept between calls.
 */
#include "game/ui/LineupPresets.h"

#include <algorithm>
#include <set>

#include "game/masterdata/MasterDataStore.h"
#include "game/ui/DisplayObjectViewer.h"

namespace game::LineupPresets {

std::vector<std::string_view> ObjectIds(const ObjectSetMaster& set) {
  return {set.Idx_0().View(), set.Idx_1().View(), set.Idx_2().View(), set.Idx_3().View(),
          set.Idx_4().View(), set.Idx_5().View(), set.Idx_6().View(), set.Idx_7().View(),
          set.Idx_8().View(), set.Idx_9().View(), set.Idx_10().View()};
}

bool IsOffered(const ObjectSetMaster& set, const std::vector<int>& availableRows) {
  const auto& objects = MasterDataStore::ObjectTable().Rows();
  std::set<std::string_view> available;
  for (const int row : availableRows) {
    // Row indexes outside the table are skipped, not treated as an error.
    if (row >= 0 && row < static_cast<int>(objects.size())) available.insert(objects[static_cast<size_t>(row)]->ID().View());
  }
  const std::vector<std::string_view> ids = ObjectIds(set);
  std::set<std::string_view> distinct;
  for (const std::string_view id : ids) {
    if (available.contains(id)) distinct.insert(id);
  }
  // Ids that are unavailable or repeated do not add to distinct, so one of either among the eleven
  // leaves 10, and 10 >= 11 fails.
  return distinct.size() >= ids.size();
}

std::vector<const ObjectSetMaster*> OfferedSets(const std::vector<int>& availableRows) {
  std::vector<const ObjectSetMaster*> offered;
  for (const auto& set : MasterDataStore::ObjectSetTable().Rows()) {
    if (IsOffered(*set, availableRows)) offered.push_back(set.get());
  }
  return offered;
}

std::vector<int> SetRowIndexes(const ObjectSetMaster& set) {
  const auto& objects = MasterDataStore::ObjectTable();
  std::vector<int> rows;
  for (const std::string_view id : ObjectIds(set)) rows.push_back(objects.FindIndexById(id));
  return rows;
}

bool IsLoadableLineup(const std::vector<int>& lineup) {
  if (static_cast<int>(lineup.size()) != LineupLength) return false;
  const auto& objects = MasterDataStore::ObjectTable().Rows();
  std::set<int> seen;
  for (const int row : lineup) {
    // The range test comes first, as the row is used as an index below; insert reports false for a
    // row already seen, so 5 followed by another 5 fails.
    if (row < 0 || row >= static_cast<int>(objects.size()) || !seen.insert(row).second) return false;
    const ObjectMaster& object = *objects[static_cast<size_t>(row)];
    if (!object.enable() || !DisplayObjectViewer::IsObjectUnlocked(object)) return false;
  }
  return true;
}

}  // namespace game::LineupPresets
