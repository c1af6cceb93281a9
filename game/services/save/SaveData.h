#pragma once
// SaveData: the saved progress: the two local rankings, achievement progress, pending unlock
// notices, the lineup (per kind 0 to 10, the object-master row index that kind shows) and eight
// saved lineups, three flags and the time of the last save. Every list is held by shared pointer
// and handed out as that pointer, so a part that keeps a list (the local ranking keeps its two)
// works on the very list the next save writes. A read gives every list present in the text a new
// object; lists absent from it keep their defaults.
//
// Also here: LocalRankingEntry and LineupSlot, the records kept inside.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflector.h"
#include "game/services/save/AchievementProgressRecord.h"

namespace game {

// One entry of a local ranking: a score and a value stored with it.
struct LocalRankingEntry {
  int32_t Score = 0;
  int32_t Extra = 0;

  LocalRankingEntry() = default;
  LocalRankingEntry(int32_t score, int32_t extra) : Score(score), Extra(extra) {}

  void Reflect(engine::Reflector& r) {
    r.Field("Score", Score);
    r.Field("Extra", Extra);
  }
};

using LineupList = std::vector<int32_t>;
using LineupPtr = std::shared_ptr<LineupList>;

// A saved lineup: its slot number and the list, stored by reference (not copied).
struct LineupSlot {
  int32_t Index = 0;
  LineupPtr Lineup = std::make_shared<LineupList>();

  LineupSlot() = default;
  LineupSlot(int32_t index, LineupPtr lineup) : Index(index), Lineup(std::move(lineup)) {}

  void Reflect(engine::Reflector& r) {
    r.Field("Index", Index);
    r.Field("Lineup", Lineup);
  }
};

struct SaveData {
  // The marker of a lineup position without an entry.
  static constexpr int32_t NoEntry = 2147483647;
  // The number of kinds, and so of lineup entries.
  static constexpr size_t LineupLength = 11;
  // The number of saved lineups.
  static constexpr size_t SlotCount = 8;
  // The default lineup: entry k is the object-master row shown for kind k.
  static const LineupList& DefaultLineup();
  // A new copy of the default lineup.
  static LineupPtr NewDefaultLineup() { return std::make_shared<LineupList>(DefaultLineup()); }
  // SlotCount slots numbered 0 upwards, each with its own copy of the default lineup.
  static std::vector<LineupSlot> NewDefaultSlots();

  int64_t LastSavedUnixMs = 0;
  std::shared_ptr<std::vector<LocalRankingEntry>> LocalRankingA = std::make_shared<std::vector<LocalRankingEntry>>();
  std::shared_ptr<std::vector<LocalRankingEntry>> LocalRankingB = std::make_shared<std::vector<LocalRankingEntry>>();
  bool FlagA = false;
  bool FlagB = false;
  bool FlagC = false;
  std::shared_ptr<std::vector<std::shared_ptr<AchievementProgressRecord>>> AchievementRecords =
      std::make_shared<std::vector<std::shared_ptr<AchievementProgressRecord>>>();
  std::shared_ptr<std::vector<std::string>> PendingUnlockIds = std::make_shared<std::vector<std::string>>();
  LineupPtr Lineup = NewDefaultLineup();
  std::shared_ptr<std::vector<LineupSlot>> LineupSlots = std::make_shared<std::vector<LineupSlot>>(NewDefaultSlots());

  void Reflect(engine::Reflector& r) {
    r.Field("LastSavedUnixMs", LastSavedUnixMs);
    r.Field("LocalRankingA", LocalRankingA);
    r.Field("LocalRankingB", LocalRankingB);
    r.Field("FlagA", FlagA);
    r.Field("FlagB", FlagB);
    r.Field("FlagC", FlagC);
    r.Field("AchievementRecords", AchievementRecords);
    r.Field("PendingUnlockIds", PendingUnlockIds);
    r.Field("Lineup", Lineup);
    r.Field("LineupSlots", LineupSlots);
  }
};

}  // namespace game
