#pragma once
// AchievementMaster: one achievement defined by data. The achievement manager builds one progress
// tracker per row; `type` selects how progress is counted.

#include <cstdint>
#include <string_view>
#include <tuple>

#include "game/masterdata/InternedString.h"
#include "game/masterdata/MasterDataKeys.h"
#include "game/masterdata/MasterMember.h"

namespace game {

class AchievementMaster {
 public:
  using KeyType = InternedString;
  static constexpr std::string_view TypeName = "AchievementMaster";

  AchievementMaster(InternedString id, InternedString rewardObjectId, InternedString auxText, InternedString type,
                    int32_t targetCount, InternedString parameter)
      : m_ID(id), m_RewardObjectId(rewardObjectId), m_AuxText(auxText), m_type(type), m_TargetCount(targetCount),
        m_Parameter(parameter) {}

  // Primary key; also the key of the saved progress record and of the achievement's texts.
  const InternedString& ID() const noexcept { return m_ID; }
  // `ID` of the object tied to the achievement (shown on its panel, unlocked by it).
  const InternedString& RewardObjectId() const noexcept { return m_RewardObjectId; }
  const InternedString& AuxText() const noexcept { return m_AuxText; }
  // Condition kind: one of the eight condition texts; none or unknown gets no tracker.
  const InternedString& type() const noexcept { return m_type; }
  // Count at which the achievement completes.
  int32_t TargetCount() const noexcept { return m_TargetCount; }
  // For the object-match condition: the `Name` of an object row.
  const InternedString& Parameter() const noexcept { return m_Parameter; }

  static const KeyType& PrimaryKey(const AchievementMaster& row) noexcept { return row.m_ID; }
  static constexpr auto Members() {
    namespace K = MasterDataKeys;
    return std::make_tuple(Member("ID", K::ID, &AchievementMaster::m_ID),
                           Member("RewardObjectId", K::RewardObjectId, &AchievementMaster::m_RewardObjectId),
                           Member("AuxText", K::AuxText, &AchievementMaster::m_AuxText),
                           Member("type", K::Type, &AchievementMaster::m_type),
                           Member("TargetCount", K::TargetCount, &AchievementMaster::m_TargetCount),
                           Member("Parameter", K::Parameter, &AchievementMaster::m_Parameter));
  }

 private:
  friend struct MasterRowAccess;
  AchievementMaster() = default;

  InternedString m_ID;
  InternedString m_RewardObjectId;
  InternedString m_AuxText;
  InternedString m_type;
  int32_t m_TargetCount = 0;
  InternedString m_Parameter;
};

}  // namespace game
