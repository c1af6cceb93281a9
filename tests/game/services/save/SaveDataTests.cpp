// The saved data model: defaults, distinct lists, the JSON form of each object, records and their
// counters, and the bytes of a sample progress file (golden fixture).

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/assets/JsonUtility.h"
#include "engine/core/LengthPrefixedString.h"
#include "game/audio/VolumeSteps.h"
#include "game/services/save/SaveData.h"
#include "game/services/save/SaveRepair.h"
#include "game/services/save/SettingsData.h"
#include "game/services/save/SteamCloudPrefs.h"
#include "tests/game/services/save/SaveTestSupport.h"

namespace game {
namespace {

using engine::JsonUtility;

// Checks the saved objects in memory, then as JSON text, then as bytes on disk. The file tests
// write through SteamCloudPrefs inside one GameStart, let it end, and read the file with a second
// one over the same folder, as a quit and a later start would. SampleProgress supplies the data
// whose bytes must equal the stored fixture, so a changed field name, order or default can show up
// there too. The lineup here is written out by hand, so a change to the default list fails the
// comparisons.
const LineupList ExpectedDefault = {28, 27, 26, 25, 24, 21, 22, 23, 19, 18, 17};

TEST(SaveDataTest, ANewSaveHasTheDefaultsInDistinctLists) {
  SaveData data;
  EXPECT_EQ(*data.Lineup, ExpectedDefault);
  ASSERT_EQ(data.LineupSlots->size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ((*data.LineupSlots)[i].Index, static_cast<int32_t>(i));
    EXPECT_EQ(*(*data.LineupSlots)[i].Lineup, ExpectedDefault);
  }
  (*data.LineupSlots)[3].Lineup->at(0) = 99;
  // Slot 3 now starts with 99. If the lineup, another slot or the shared default used the same
  // list, the change would appear in one of the checks that follow.
  EXPECT_EQ(*data.Lineup, ExpectedDefault);
  for (size_t i = 0; i < 8; ++i) {
    if (i != 3) {
      EXPECT_EQ(*(*data.LineupSlots)[i].Lineup, ExpectedDefault) << i;
    }
  }
  EXPECT_EQ(SaveData::DefaultLineup(), ExpectedDefault) << "the shared default is never handed out to change";
  SaveData other;
  // These compare the pointers, not the contents: two new saves hold equal lists in separate
  // objects.
  EXPECT_NE(other.Lineup, data.Lineup);
  EXPECT_NE(other.LocalRankingA, data.LocalRankingA);
  EXPECT_NE(data.LocalRankingA, data.LocalRankingB);
  EXPECT_EQ(data.LastSavedUnixMs, 0);
  EXPECT_FALSE(data.FlagA || data.FlagB || data.FlagC);
}

TEST(SaveDataTest, SettingsDefaultsAndTheirJsonInFieldOrder) {
  const SettingsData settings;
  EXPECT_EQ(settings.Language, 0);
  // The text is compared whole, so member names, their order and the .0 on whole floats are all
  // fixed.
  EXPECT_EQ(JsonUtility::ToJson(settings),
            R"({"Language":0,"VolumeLevel1":50,"VolumeLevel2":50,"VolumeLevel3":50,"ScreenModeIndex":0,)"
            R"("ScreenSizes":[{"x":1920.0,"y":1080.0},{"x":1920.0,"y":1080.0}]})");
}

TEST(SaveDataTest, AbsentMembersKeepDefaultsAndUnknownOnesAreIgnored) {
  // Members present in the text replace the default ones and the rest stay. The lineup becomes
  // exactly {1, 2}, because reading the JSON does not pad it to full length.
  const SaveData data = JsonUtility::FromJson<SaveData>(R"({"FlagC":true,"Lineup":[1,2],"Unknown":{"a":1}})");
  EXPECT_TRUE(data.FlagC);
  EXPECT_EQ(*data.Lineup, (LineupList{1, 2}));
  EXPECT_EQ(data.LineupSlots->size(), 8u);
  const SettingsData settings = JsonUtility::FromJson<SettingsData>(R"({"VolumeLevel2":70,"Extra":"x"})");
  EXPECT_EQ(settings.VolumeLevel2, 70);
  EXPECT_EQ(settings.VolumeLevel1, 50);
}

TEST(AchievementProgressRecordTest, CompletionAndCopyFromKeepTheCounter) {
  AchievementProgressRecord record;
  // A record is complete once its counter reaches the target: 0 of 0 is, 4 of 5 is not, 5 of 5 is.
  EXPECT_TRUE(record.IsCompleted()) << "target 0 is complete at once";
  record.Target = 5;
  record.Counter.SetValue(4);
  EXPECT_FALSE(record.IsCompleted());
  record.Counter.SetValue(5);
  EXPECT_TRUE(record.IsCompleted());

  record.Id = "mine";
  std::vector<int32_t> seen;
  // Skip(1) passes over the value sent on subscribing, so the list holds later changes only.
  auto sub = record.Counter.Skip(1).Subscribe([&](const int32_t& v) { seen.push_back(v); });
  // The address is kept to show that CopyFrom sets the value of the existing counter. Anyone
  // subscribed to that counter goes on receiving changes after the copy.
  const engine::rx::ReactiveProperty<int32_t>* counter = &record.Counter;
  AchievementProgressRecord other;
  other.Id = "theirs";
  other.Counter.SetValue(8);
  other.Target = 10;
  other.ReportAsStat = true;
  other.NoPlatformReport = true;
  record.CopyFrom(other);
  EXPECT_EQ(record.Id, "theirs");
  EXPECT_EQ(record.Counter.Value(), 8);
  EXPECT_EQ(&record.Counter, counter);
  EXPECT_EQ(seen, std::vector<int32_t>{8}) << "one notification";
  EXPECT_EQ(record.Target, 10);
  EXPECT_TRUE(record.ReportAsStat && record.NoPlatformReport);
  sub->Dispose();
  EXPECT_EQ(JsonUtility::ToJson(record),
            R"({"Id":"theirs","Counter":{"value":8},"Target":10,"ReportAsStat":true,"NoPlatformReport":true})");
}

TEST(SaveRepairTest, VolumeLevelsAreTheVolumeSelectorsSteps) {
  EXPECT_EQ(SaveRepair::VolumeLevels, VolumeSteps::Levels);
  // The range runs past both ends of the scale, so each result must be a real step of the selector
  // even for values that were never valid.
  for (int32_t level = -20; level <= 120; ++level) {
    EXPECT_GE(VolumeSteps::IndexOf(SaveRepair::NearestVolumeLevel(level)), 0) << level;
  }
  EXPECT_EQ(SaveRepair::NearestVolumeLevel(54), 50);
  // 55 lies halfway between two steps and goes up to 60, while 54 goes down to 50.
  EXPECT_EQ(SaveRepair::NearestVolumeLevel(55), 60);
  EXPECT_EQ(SaveRepair::NearestVolumeLevel(150), 100);
  EXPECT_EQ(SaveRepair::NearestVolumeLevel(-5), 0);
}

// The sample progress: one of every kind of value.
SaveData SampleProgress() {
  SaveData data;
  // A fixed time instead of the current one keeps the bytes the same on each run.
  data.LastSavedUnixMs = 1798387200123;
  data.LocalRankingA->emplace_back(1200, 28);
  data.FlagC = true;
  auto record = std::make_shared<AchievementProgressRecord>();
  record->Id = "merge_100";
  record->Counter.SetValue(7);
  record->Target = 100;
  data.AchievementRecords->push_back(record);
  data.PendingUnlockIds->push_back("top_kind");
  data.Lineup->at(4) = 3;
  return data;
}

// A missing file gives a marker text in place of an empty result, so the comparison fails with a
// readable reason.
std::string Fixture(const char* name) {
  return savetest::ReadFile(std::filesystem::path(TM_SAVE_FIXTURES) / name).value_or("<missing fixture>");
}

TEST(SteamCloudFileTest, TheSampleProgressFileHasItsGoldenBytesAndReadsBack) {
  savetest::TempDir dir;
  {
    // The start has a scope of its own, so it has ended before the file is read below.
    savetest::GameStart start(dir.Path());
    SteamCloudPrefs::SetString(SaveKeys::SaveDataKey, JsonUtility::ToJson(SampleProgress()));
    ASSERT_TRUE(SteamCloudPrefs::Save());
  }
  const std::optional<std::string> written = savetest::ReadFile(savetest::RemoteFile(dir.Path()));
  ASSERT_TRUE(written);
  // THROWMERGE_WRITE_GOLDEN=1 rewrites the fixture after a deliberate format change.
  if (std::getenv("THROWMERGE_WRITE_GOLDEN")) savetest::WriteFile(std::filesystem::path(TM_SAVE_FIXTURES) / "progress-sample.sav", *written);
  const std::string golden = Fixture("progress-sample.sav");
  EXPECT_EQ(*written, golden);
  // The prefix: the text is longer than 127 bytes, so two bytes, the first with its top bit set.
  size_t consumed = 0;
  // Decode reports the bytes it used, prefix included. Equality with the file size shows that
  // nothing follows the text, and the difference from the text's length is the prefix. Each prefix
  // byte carries seven bits of the length, so two bytes cover 128 to 16383.
  const std::string text = engine::LengthPrefixedString::Decode(golden, &consumed);
  EXPECT_EQ(consumed, golden.size());
  EXPECT_EQ(consumed - text.size(), 2u);

  savetest::GameStart next(dir.Path());
  ASSERT_TRUE(next.Load());
  SaveManager& save = next.Save();
  EXPECT_TRUE(save.GetFlagC());
  // Position 4 holds 24 by default, so a 3 here can only have come from the file.
  EXPECT_EQ(save.GetLineupEntry(4), 3);
  EXPECT_EQ(save.GetLocalRankingA()->at(0).Score, 1200);
  EXPECT_EQ(save.FindAchievementRecord("merge_100")->Counter.Value(), 7);
  EXPECT_EQ(save.GetPendingUnlockIds()->at(0), "top_kind");
  EXPECT_TRUE(next.world.HasLog(engine::LogType::Log, "loaded the progress"));
}

TEST(SteamCloudFileTest, ShortTextsHaveAOneBytePrefixAndTrailingBytesAreIgnored) {
  savetest::TempDir dir;
  {
    savetest::GameStart start(dir.Path());
    SteamCloudPrefs::SetString("k", "abc");
    ASSERT_TRUE(SteamCloudPrefs::Save());
  }
  const std::string text = R"({"m_keys":["k"],"m_values":["abc"]})";
  const std::string bytes = *savetest::ReadFile(savetest::RemoteFile(dir.Path()));
  // The text is 35 bytes long, which fits in seven bits, so the whole prefix is one byte with the
  // value 35.
  EXPECT_EQ(bytes, std::string(1, static_cast<char>(text.size())) + text);
  // The length 6 is given explicitly because the literal starts with a zero byte, at which a plain
  // C string would end. Reading stops after the 35 bytes the prefix announces, so these six have
  // no effect.
  savetest::WriteFile(savetest::RemoteFile(dir.Path()), bytes + std::string("\0\xFFjunk", 6));
  savetest::GameStart next(dir.Path());
  SteamCloudPrefs::Load();
  EXPECT_EQ(SteamCloudPrefs::GetString("k"), "abc");
  // An absent key reads as an empty text, so only HasKey can tell it from a stored empty one.
  EXPECT_EQ(SteamCloudPrefs::GetString("absent"), "");
  SteamCloudPrefs::SetString("k", "def");
  EXPECT_EQ(SteamCloudPrefs::GetString("k"), "def");
  EXPECT_TRUE(SteamCloudPrefs::DeleteKey("k"));
  EXPECT_FALSE(SteamCloudPrefs::HasKey("k"));
}

}  // namespace
}  // namespace game
