#pragma once
// MatchCountTracker: counts the reported texts that equal its match text exactly (case-sensitive).
// Every built-in achievement has one, and so has each master-data row of condition kind 3; it
// listens to the top-kind object channel, whose texts are object Ids.

#include <string>
#include <string_view>
#include <utility>

#include "game/services/achievements/AchievementTracker.h"
#include "game/services/achievements/SumTracker.h"

namespace game {

class MatchCountTracker final : public ReportTracker<std::string_view> {
 public:
  MatchCountTracker(std::shared_ptr<AchievementProgressRecord> record, std::string matchText)
      : ReportTracker(std::move(record)), m_matchText(std::move(matchText)) {}

  const std::string& MatchText() const noexcept { return m_matchText; }

 protected:
  void CreateHandler() override {
    SetHandler([this](std::string_view text) {
      if (text == m_matchText) SetCount(detail::WrappingSum(Count(), 1));
    });
  }

 private:
  const std::string m_matchText;
};

}  // namespace game
