/*
 * Corrects loaded progress and settings in place, so later code can rely on list lengths, slot
 * numbers and value ranges. Progress works on the lineup and the slots, using RepairLineup for
 * each list, and Settings passes each volume through NearestVolumeLevel. Both return a count that
 * matches the warnings logged, and a second run over repaired data finds nothing more to do.
 */
#include "game/services/save/SaveRepair.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace game {
namespace {

void Repaired(std::string_view what) { engine::Log::Warning(fmt::format("Save: repaired the loaded {}", what)); }

int RepairLineup(LineupPtr& lineup, std::string_view name) {
  if (!lineup) {
    lineup = SaveData::NewDefaultLineup();
    Repaired(fmt::format("{}: missing, the default lineup", name));
    return 1;
  }
  const size_t n = lineup->size();
  if (n == SaveData::LineupLength) return 0;
  const LineupList& defaults = SaveData::DefaultLineup();
  if (n < SaveData::LineupLength) {
    // Appends the defaults from position n on, so existing kinds keep their rows: a list of 9
    // gains 18 and 17 for kinds 9 and 10.
    lineup->insert(lineup->end(), defaults.begin() + static_cast<std::ptrdiff_t>(n), defaults.end());
  } else {
    lineup->resize(SaveData::LineupLength);
  }
  Repaired(fmt::format("{}: {} entries, now {} ({})", name, n, SaveData::LineupLength,
                       n < SaveData::LineupLength ? "missing kinds from the default lineup" : "extra entries dropped"));
  return 1;
}

}  // namespace

int32_t SaveRepair::NearestVolumeLevel(int32_t level) {
  // Clamping first also keeps the subtractions below from overflowing on extreme values. It relies
  // on VolumeLevels being in ascending order.
  const int32_t clamped = std::clamp(level, VolumeLevels.front(), VolumeLevels.back());
  int32_t best = VolumeLevels.front();
  for (int32_t candidate : VolumeLevels) {
    // The <= lets a later, higher step win a tie: 45 is 5 away from both 40 and 50 and becomes 50,
    // while 44 becomes 40.
    if (std::abs(candidate - clamped) <= std::abs(best - clamped)) best = candidate;
  }
  return best;
}

int SaveRepair::Progress(SaveData& data) {
  int repairs = RepairLineup(data.Lineup, "lineup");
  // A missing slot list becomes an empty one, which the size check below then fills and counts as
  // a single repair.
  if (!data.LineupSlots) data.LineupSlots = std::make_shared<std::vector<LineupSlot>>();
  std::vector<LineupSlot>& slots = *data.LineupSlots;
  if (slots.size() != SaveData::SlotCount) {
    Repaired(fmt::format("lineup slots: {} slots, now {}", slots.size(), SaveData::SlotCount));
    ++repairs;
    // New slots take the current size as their number, so 5 slots gain 5, 6 and 7.
    if (slots.size() > SaveData::SlotCount) slots.resize(SaveData::SlotCount);
    while (slots.size() < SaveData::SlotCount) slots.emplace_back(static_cast<int32_t>(slots.size()), SaveData::NewDefaultLineup());
  }
  for (size_t i = 0; i < slots.size(); ++i) {
    // Position decides, not the stored number: a slot at position 4 numbered 3 becomes 4 and keeps
    // its lineup.
    if (slots[i].Index != static_cast<int32_t>(i)) {
      Repaired(fmt::format("lineup slot {}: numbered {}", i, slots[i].Index));
      slots[i].Index = static_cast<int32_t>(i);
      ++repairs;
    }
    repairs += RepairLineup(slots[i].Lineup, fmt::format("lineup of slot {}", i));
  }
  // Missing lists become empty ones so that users need no null check; this is neither logged nor
  // counted.
  if (!data.LocalRankingA) data.LocalRankingA = std::make_shared<std::vector<LocalRankingEntry>>();
  if (!data.LocalRankingB) data.LocalRankingB = std::make_shared<std::vector<LocalRankingEntry>>();
  if (!data.PendingUnlockIds) data.PendingUnlockIds = std::make_shared<std::vector<std::string>>();
  if (!data.AchievementRecords) {
    data.AchievementRecords = std::make_shared<std::vector<std::shared_ptr<AchievementProgressRecord>>>();
  }
  return repairs;
}

int SaveRepair::Settings(SettingsData& settings, int32_t defaultLanguage) {
  int repairs = 0;
  const auto volume = [&](int32_t& level, int n) {
    const int32_t repaired = NearestVolumeLevel(level);
    if (repaired == level) return;
    Repaired(fmt::format("volume level {}: {}, now {}", n, level, repaired));
    level = repaired;
    ++repairs;
  };
  volume(settings.VolumeLevel1, 1);
  volume(settings.VolumeLevel2, 2);
  volume(settings.VolumeLevel3, 3);
  // The index selects one of the two ScreenSizes entries, so another value would reach outside the
  // array.
  if (settings.ScreenModeIndex < 0 || settings.ScreenModeIndex > 1) {
    Repaired(fmt::format("screen mode: {}, now 0", settings.ScreenModeIndex));
    settings.ScreenModeIndex = 0;
    ++repairs;
  }
  for (size_t i = 0; i < settings.ScreenSizes.size(); ++i) {
    engine::Vector2& size = settings.ScreenSizes[i];
    // The finite test is needed because infinity would pass the comparison with 0.
    const bool good = std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0 && size.y > 0;
    if (good) continue;
    Repaired(fmt::format("screen size {}: {}x{}, now 1920x1080", i, size.x, size.y));
    size = engine::Vector2(1920, 1080);
    ++repairs;
  }
  if (settings.Language < 0 || settings.Language > 10) {
    Repaired(fmt::format("language: {}, now {}", settings.Language, defaultLanguage));
    settings.Language = defaultLanguage;
    ++repairs;
  }
  return repairs;
}

}  // namespace game
