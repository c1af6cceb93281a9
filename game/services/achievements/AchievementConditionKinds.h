#pragma once
// The eight condition kinds of the master data's achievements: the texts a row's `type` holds,
// condition kind 1 to 8 in this order, matched exactly (case-sensitive). A row with any other text,
// or none, counts nothing.

#include <array>
#include <string_view>

namespace game::AchievementConditionKinds {

inline constexpr std::string_view MaxResult = "max_result";        // 1: the best result of one play
inline constexpr std::string_view MaxChain = "max_chain";          // 2: the longest chain of one play
inline constexpr std::string_view ObjectMerge = "object_merge";    // 3: merges into the top kind with one object
inline constexpr std::string_view TopKindMerge = "top_kind_merge"; // 4: merges into the top kind
inline constexpr std::string_view SumMerges = "sum_merges";        // 5: merges over all plays
inline constexpr std::string_view SumResult = "sum_result";        // 6: results over all plays
inline constexpr std::string_view SumChain = "sum_chain";          // 7: each play's longest chain, summed
inline constexpr std::string_view NoMergePlay = "no_merge_play";   // 8: plays without a merge

// The texts in kind order: All[k - 1] is condition kind k.
inline constexpr std::array<std::string_view, 8> All{MaxResult,    MaxChain,  ObjectMerge, TopKindMerge,
                                                     SumMerges,    SumResult, SumChain,    NoMergePlay};

// The condition kind (1 to 8) of a text; 0 for any other text.
constexpr int KindOf(std::string_view text) noexcept {
  for (size_t i = 0; i < All.size(); ++i) {
    if (All[i] == text) return static_cast<int>(i) + 1;
  }
  return 0;
}

}  // namespace game::AchievementConditionKinds
