// The fixed key texts: lengths the format fixes, shared and distinct keys, short enough for fixstr.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "game/masterdata/AchievementMaster.h"
#include "game/masterdata/FeatureSwitchMaster.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/ObjectMaster.h"
#include "game/masterdata/ObjectSetMaster.h"
#include "game/masterdata/VoiceLineMaster.h"

namespace game {
namespace {

namespace K = MasterDataKeys;

// The lengths are counted in bytes, so a character that takes several bytes in the key text counts
// several times.
TEST(MasterDataKeys, KeysGivenByLengthHaveTheirByteLengths) {
  const struct {
    std::string_view key;
    size_t length;
  } cases[] = {{K::RewardObjectId, 10}, {K::AuxText, 11},  {K::TargetCount, 12},          {K::Parameter, 19},
               {K::AuxNumber, 12},      {K::AuxLabel, 11}, {K::UnlockAchievementId, 13}, {K::Caption, 20}};
  for (const auto& c : cases) EXPECT_EQ(c.key.size(), c.length) << c.key;
}

TEST(MasterDataKeys, AuxLabelDiffersFromTheSharedAuxText) {
  EXPECT_NE(K::AuxLabel, K::AuxText);
  // Tuple positions start at 0: the third member of an achievement row and the second member of a
  // voice line row use the same key.
  EXPECT_EQ(std::get<2>(AchievementMaster::Members()).key, std::get<1>(VoiceLineMaster::Members()).key);
}

// Walks the member tuple of a row type and puts the keys in a set. A repeated key leaves the set
// smaller than the member count.
template <class TRow>
void ExpectDistinctShortKeys(size_t expectedMembers) {
  std::set<std::string_view> keys;
  size_t count = 0;
  size_t longest = 0;
  std::apply([&](const auto&... member) { ((keys.insert(member.key), ++count, longest = std::max(longest, member.key.size())), ...); },
             TRow::Members());
  // The longest allowed key has 20 bytes, well within the 31 that a fixstr can hold.
  EXPECT_LE(longest, 20u) << TRow::TypeName;
  EXPECT_EQ(count, expectedMembers) << TRow::TypeName;
  EXPECT_EQ(keys.size(), count) << TRow::TypeName << ": two members share a key";
  // A fixmap has room for at most 15 entries, so the 14 members of ObjectSetMaster leave space for
  // one more.
  EXPECT_LT(count, 16u) << "a row map header must be a fixmap";
}

TEST(MasterDataKeys, KeysWithinARowTypeAreDistinctAndFitAFixstr) {
  ExpectDistinctShortKeys<AchievementMaster>(6);
  ExpectDistinctShortKeys<ObjectMaster>(10);
  ExpectDistinctShortKeys<FeatureSwitchMaster>(3);
  ExpectDistinctShortKeys<VoiceLineMaster>(5);
  ExpectDistinctShortKeys<ObjectSetMaster>(14);
}

// Equal names would collapse in the set and leave fewer than five.
TEST(MasterDataKeys, TableNamesAreDistinct) {
  const std::set<std::string_view> names{K::AchievementTableName, K::ObjectTableName, K::FeatureSwitchTableName,
                                         K::VoiceLineTableName, K::ObjectSetTableName};
  EXPECT_EQ(names.size(), 5u);
}

}  // namespace
}  // namespace game
