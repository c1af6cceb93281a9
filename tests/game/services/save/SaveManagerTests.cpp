// The save manager over both back ends: accessors, the 1-second flush, first and later starts,
// damaged and unread files (nothing already saved is lost or written over), failed writes, the
// flush at quit, and the repairs after a load.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/PlayerPrefs.h"
#include "engine/core/LengthPrefixedString.h"
#include "engine/core/Time.h"
#include "engine/steamworks/StoreTestApi.h"
#include "game/framework/SerializableDictionary.h"
#include "game/services/language/LanguageManager.h"
#include "game/services/save/PlayerPrefsSaveHandler.h"
#include "game/services/save/SteamCloudPrefs.h"
#include "tests/game/services/save/SaveTestSupport.h"

namespace game {
namespace {

namespace st = engine::steamworks::testing;
using savetest::GameStart;
using savetest::TempDir;

// Runs the save manager through whole game sessions. A GameStart over a temporary folder is one
// run of the game, the end of its scope is the quit, which writes what is still pending, and
// another one over the same folder sees what the first left. Within a run the tests step the clock
// across the one-second flush and look at the files, the dirty flag, the count of writes and the
// log. Damage is brought in by changing stored data between runs or by setting store faults.
constexpr int NoEntry = 2147483647;

// Sets LC_ALL for one test.
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* value) {
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may not survive the change.
    if (const char* old = std::getenv("LC_ALL")) m_old = old;
    setenv("LC_ALL", value, 1);
  }
  ~ScopedLocale() {
    // A variable that was not set before is removed again, not left behind as an empty one.
    if (m_old) {
      setenv("LC_ALL", m_old->c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
  }

 private:
  std::optional<std::string> m_old;
};

// The count is a running total, so tests take a reading first and compare against it.
int FileWrites() { return st::CallCount("SteamAPI_ISteamRemoteStorage_FileWrite"); }

TEST(SaveManagerTest, FirstStartSavesBothWithTheDetectedLanguageOneSecondLater) {
  // The locale is set before the start, since the language is detected during the load.
  ScopedLocale locale("fr_FR.UTF-8");
  TempDir dir;
  GameStart start(dir.Path());
  ASSERT_TRUE(start.Load());
  EXPECT_EQ(start.Save().GetLanguage(), 8) << "french";
  EXPECT_TRUE(start.Save().IsDirty().Value());
  // At 0.9 s nothing is on disk yet; at 1.1 s both back ends have written, the progress to the
  // remote file and the settings to the prefs file.
  start.world.StepSeconds(0.9f);
  EXPECT_FALSE(std::filesystem::exists(savetest::RemoteFile(dir.Path())));
  start.world.StepSeconds(0.2f);
  EXPECT_TRUE(std::filesystem::exists(savetest::RemoteFile(dir.Path())));
  EXPECT_TRUE(std::filesystem::exists(savetest::PrefsFile(dir.Path())));
  EXPECT_FALSE(start.Save().IsDirty().Value());
}

TEST(SaveManagerTest, TwoSavesAFifthOfASecondApartWriteOnceKeepingTheSecondTime) {
  TempDir dir;
  GameStart start(dir.Path());
  ASSERT_TRUE(start.Load());
  // The first start leaves a write of its own pending. It has to be over before the count is read,
  // or it would be taken for one of the two saves.
  start.StepPastFlush();
  const int before = FileWrites();
  start.Save().SetFlagA(true);
  start.Save().Save();
  start.world.StepSeconds(0.2f);
  // This save comes at 0.2 s and moves the flush from 1.0 s to 1.2 s. At 1.1 s nothing is written,
  // and at 1.3 s a single write has covered both saves.
  start.Save().Save();
  // Dividing one duration by another gives a plain number, here the milliseconds since the epoch.
  const int64_t second = start.Save().LastSaved().time_since_epoch() / std::chrono::milliseconds(1);
  start.world.StepSeconds(0.9f);
  EXPECT_EQ(FileWrites(), before);
  EXPECT_TRUE(start.Save().IsDirty().Value());
  start.world.StepSeconds(0.2f);
  EXPECT_EQ(FileWrites(), before + 1);
  EXPECT_FALSE(start.Save().IsDirty().Value());
  const std::string file = *savetest::ReadFile(savetest::RemoteFile(dir.Path()));
  // The progress is a JSON text stored as a string inside another JSON text, so its quotes appear
  // in the file with a backslash before them.
  EXPECT_NE(file.find("\\\"LastSavedUnixMs\\\":" + std::to_string(second)), std::string::npos);
}

TEST(SaveManagerTest, APausedGameStillSaves) {
  TempDir dir;
  GameStart start(dir.Path());
  ASSERT_TRUE(start.Load());
  // With the time scale at zero, scaled time stands still, so the flush must count unscaled time
  // to happen at all.
  engine::Time::SetTimeScale(0.0f);
  start.StepPastFlush();
  EXPECT_FALSE(start.Save().IsDirty().Value());
  EXPECT_TRUE(std::filesystem::exists(savetest::RemoteFile(dir.Path())));
}

TEST(SaveManagerTest, LineupAndSlotOperations) {
  TempDir dir;
  GameStart start(dir.Path());
  ASSERT_TRUE(start.Load());
  SaveManager& save = start.Save();
  // A lineup has positions 0 to 10. Reading outside them gives the marker, and writing outside
  // them, as tried below, changes nothing.
  EXPECT_EQ(save.GetLineupEntry(11), NoEntry);
  EXPECT_EQ(save.GetLineupEntry(-1), NoEntry);
  EXPECT_EQ(save.GetLineupEntry(4), 24);
  int value = 0;
  EXPECT_FALSE(save.TryGetLineupEntry(11, value));
  EXPECT_EQ(value, NoEntry);
  const LineupList before = *save.GetLineup();
  save.SetLineupEntry(11, 5);
  save.SetLineupEntry(-1, 5);
  EXPECT_EQ(*save.GetLineup(), before);
  save.SetLineupEntry(2, NoEntry);
  EXPECT_FALSE(save.TryGetLineupEntry(2, value)) << "a stored marker reads as no entry";

  save.SetLineup({1, 2, 3});
  // A short list overwrites from the front and leaves the rest, so the length stays at 11. The
  // marker stored at position 2 is replaced by the 3.
  EXPECT_EQ(*save.GetLineup(), (LineupList{1, 2, 3, 25, 24, 21, 22, 23, 19, 18, 17}));
  save.SetLineup({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  // The twelfth value is dropped, again to keep 11 entries.
  EXPECT_EQ(*save.GetLineup(), (LineupList{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

  auto mine = std::make_shared<LineupList>(LineupList{5, 5});
  // The slots are numbered 0 to 7, so 8 and -1 are refused.
  EXPECT_FALSE(save.SetLineupSlot(8, mine));
  EXPECT_FALSE(save.SetLineupSlot(-1, mine));
  EXPECT_TRUE(save.SetLineupSlot(3, mine));
  LineupPtr got;
  EXPECT_TRUE(save.TryGetLineupSlot(3, got));
  // The list is stored by pointer without a copy or padding, so later changes through mine would
  // also change the slot.
  EXPECT_EQ(got, mine) << "the stored list object itself";
  // A failed read replaces the output with a new empty list, not null, so the caller never sees
  // the list from the earlier success.
  EXPECT_FALSE(save.TryGetLineupSlot(8, got));
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->empty());
  save.ResetLineupSlots();
  save.TryGetLineupSlot(3, got);
  EXPECT_EQ(*got, SaveManager::DefaultLineup());
  // The reset puts a new list in the slot and does not overwrite the caller's one.
  EXPECT_NE(got, mine);
  EXPECT_FLOAT_EQ(SaveManager::LevelToVolume(0), 0.0f);
  EXPECT_FLOAT_EQ(SaveManager::LevelToVolume(-5), 0.0f);
  // The level is divided by 100, and levels below zero give 0.
  EXPECT_FLOAT_EQ(SaveManager::LevelToVolume(50), 0.5f);
}

TEST(SaveManagerTest, PutAchievementRecordKeepsTheStoredObjectOrAppendsTheGivenOne) {
  TempDir dir;
  GameStart start(dir.Path());
  ASSERT_TRUE(start.Load());
  SaveManager& save = start.Save();
  auto first = std::make_shared<AchievementProgressRecord>();
  first->Id = "a";
  save.PutAchievementRecord(first);
  std::shared_ptr<AchievementProgressRecord> got;
  ASSERT_TRUE(save.TryGetAchievementRecord("a", got));
  EXPECT_EQ(got, first) << "the very object is stored and handed out";
  int notified = 0;
  // The subscription sits on the stored record's counter, so it shows whether the next put updates
  // that object or swaps it for another.
  auto sub = first->Counter.Skip(1).Subscribe([&](const int32_t&) { ++notified; });
  auto update = std::make_shared<AchievementProgressRecord>();
  update->Id = "a";
  update->Counter.SetValue(3);
  update->Target = 4;
  // The id is already known, so the values are copied into the stored record. The list keeps one
  // entry, holders of the first object see the new values, and the counter notifies once.
  save.PutAchievementRecord(update);
  EXPECT_EQ(save.GetAchievementRecords()->size(), 1u);
  EXPECT_EQ(save.FindAchievementRecord("a"), first);
  EXPECT_EQ(first->Counter.Value(), 3);
  EXPECT_EQ(first->Target, 4);
  EXPECT_EQ(notified, 1);
  sub->Dispose();
  EXPECT_FALSE(save.TryGetAchievementRecord("A", got)) << "ids compare exactly";
  // A failed lookup also clears the output, so the record found earlier does not linger in it.
  EXPECT_EQ(got, nullptr);
}

TEST(SaveManagerTest, ASecondStartLoadsWhatTheFirstSavedAndKeepsHeldLists) {
  TempDir dir;
  {
    GameStart start(dir.Path());
    ASSERT_TRUE(start.Load());
    // The list is changed through the pointer handed out, with no setter called. The later Save
    // writes it because the manager still holds the same object.
    auto ranking = start.Save().GetLocalRankingA();  // the local ranking keeps this list
    ranking->emplace_back(500, 3);
    start.Save().SetVolumeLevel2(80);
    start.Save().SetFlagC(true);
    start.Save().GetPendingUnlockIds()->push_back("x");
    start.Save().Save();
    // 0.3 s is short of the one-second delay, so the regular flush cannot have written the file.
    start.world.StepSeconds(0.3f);
  }  // quits 0.3 s after the save: the flush at quit writes it
  GameStart next(dir.Path());
  ASSERT_TRUE(next.Load());
  EXPECT_TRUE(next.world.HasLog(engine::LogType::Log, "loaded the progress"));
  EXPECT_TRUE(next.Save().GetFlagC());
  EXPECT_EQ(next.Save().GetVolumeLevel2(), 80);
  ASSERT_EQ(next.Save().GetLocalRankingA()->size(), 1u);
  EXPECT_EQ(next.Save().GetLocalRankingA()->at(0).Score, 500);
  EXPECT_EQ(*next.Save().GetPendingUnlockIds(), std::vector<std::string>{"x"});
  EXPECT_FALSE(next.Save().IsDirty().Value()) << "a load of saved progress writes nothing";
}

TEST(SaveManagerTest, ProgressWithoutSettingsGetsNewSettingsWithTheDetectedLanguage) {
  ScopedLocale locale("de_DE.UTF-8");
  TempDir dir;
  {
    GameStart start(dir.Path());
    ASSERT_TRUE(start.Load());
    start.Save().SetFlagB(true);
    start.Save().Save();
    start.StepPastFlush();
  }
  // Only the settings go; the progress lives in the remote file and must still load.
  std::filesystem::remove(savetest::PrefsFile(dir.Path()));
  GameStart next(dir.Path());
  ASSERT_TRUE(next.Load());
  EXPECT_TRUE(next.Save().GetFlagB());
  EXPECT_EQ(next.Save().GetLanguage(), 7) << "german";
  // The new settings are pending after the load, so a flush is needed before the detected language
  // can be found on disk.
  next.StepPastFlush();
  EXPECT_NE(savetest::ReadFile(savetest::PrefsFile(dir.Path())).value_or("").find("\\\"Language\\\":7"),
            std::string::npos);
}

// A store with one progress text, as the file holds it.
std::string FileOf(const std::string& progressText) {
  SerializableDictionary<std::string, std::string> store;
  store.Set(std::string(SaveKeys::SaveDataKey), progressText);
  // The order of the layers matters: the progress text goes into the dictionary, that becomes
  // JSON, and the length prefix goes in front of the result.
  return engine::LengthPrefixedString::Encode(engine::JsonUtility::ToJson(store));
}

// Saves settings (volume 30) and progress (FlagA) so that a damaged progress file can replace the progress.
void SaveGood(const std::filesystem::path& dir) {
  GameStart start(dir);
  ASSERT_TRUE(start.Load());
  start.Save().SetVolumeLevel1(30);
  start.Save().SetFlagA(true);
  start.Save().Save();
  // The flush puts both files on disk before the start ends with this function, leaving the folder
  // free for the next one.
  start.StepPastFlush();
}

TEST(SaveManagerTest, DamagedProgressFilesStartNewProgressKeepingACopyAndTheSettings) {
  const std::string good = FileOf(R"({"FlagA":true})");
  // The cases break the file at different layers: the length prefix, the encoding, the outer JSON
  // and its shape, and finally the progress text inside a sound store. The two FileOf cases reach
  // the last layer because everything around the progress is valid.
  std::vector<std::pair<std::string, std::string>> cases = {
      {"zeros", std::string(64, '\0')},
      {"oversized prefix", std::string("\xFF\xFF\xFF\xFF\xFF\x7F", 6) + "{}"},
      {"bad UTF-8", "\x04\xC3\x28\xFF\xFE"},
      {"JSON of the wrong shape", engine::LengthPrefixedString::Encode(R"({"m_keys":["a"],"m_values":[1]})")},
      {"not JSON", engine::LengthPrefixedString::Encode("{\"m_keys\":[")},
      {"progress that does not read", FileOf(R"({"Lineup":"none"})")},
      {"progress that is not JSON", FileOf("{")},
  };
  // Adds each shorter beginning of a good file, from one byte up to all but the last, as an
  // interrupted write might leave it.
  for (size_t cut = 1; cut < good.size(); ++cut) cases.emplace_back("cut at " + std::to_string(cut), good.substr(0, cut));
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    TempDir dir;
    SaveGood(dir.Path());
    savetest::WriteFile(savetest::RemoteFile(dir.Path()), bytes);
    GameStart start(dir.Path());
    ASSERT_TRUE(start.Load());
    EXPECT_FALSE(start.Save().GetFlagA()) << "new progress";
    EXPECT_EQ(start.Save().GetVolumeLevel1(), 30) << "the settings are kept";
    EXPECT_TRUE(start.world.HasLog(engine::LogType::Error, ".damaged-"));
    ASSERT_EQ(savetest::CountRemote(dir.Path(), std::string(SaveKeys::FileName) + ".damaged-"), 1);
    // The copy's name goes on after the .damaged- part, so the folder is searched for that part
    // instead of a fixed name.
    for (const auto& e : std::filesystem::directory_iterator(dir.Path() / "data" / "store" / "remote")) {
      if (e.path().filename().string().find(".damaged-") != std::string::npos) {
        EXPECT_EQ(savetest::ReadFile(e.path()), bytes) << "the copy holds the damaged bytes";
      }
    }
    // Loading makes the copy but leaves the original alone. It is replaced only when the new
    // progress is flushed.
    EXPECT_EQ(savetest::ReadFile(savetest::RemoteFile(dir.Path())), bytes) << "intact until the first flush";
    start.StepPastFlush();
    EXPECT_NE(savetest::ReadFile(savetest::RemoteFile(dir.Path())), bytes);
    // One failing case ends the loop, as the many cut files would otherwise repeat the same
    // failure.
    if (HasFailure()) break;
  }
}

TEST(SaveManagerTest, AFileThatWasNotReadIsNeverWrittenOver) {
  struct Case {
    const char* name;
    bool ready;
    const char* faults;
    const char* why;
  };
  // The good file is saved under normal conditions, and only the next start gets these settings.
  // Here the bytes on disk are sound and only the reading goes wrong, so replacing them would lose
  // real progress.
  for (const Case c : {Case{"stats refused", false, "", "not ready"}, Case{"short read", true, "read=short", "could be read"},
                       Case{"failed read", true, "read=fail", "could be read"}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    SaveGood(dir.Path());
    const std::string before = *savetest::ReadFile(savetest::RemoteFile(dir.Path()));
    GameStart start(dir.Path(), c.ready, c.faults);
    ASSERT_TRUE(start.Load());
    EXPECT_FALSE(start.Save().GetFlagA()) << "the progress starts new in memory";
    EXPECT_EQ(start.Save().GetVolumeLevel1(), 30) << "the settings are still read";
    start.Save().Save();
    // 2.5 s leaves room for more than one flush after an explicit save. The flag stays dirty
    // because the progress in memory was never written.
    start.world.StepSeconds(2.5f);
    EXPECT_TRUE(start.Save().IsDirty().Value());
    EXPECT_EQ(savetest::ReadFile(savetest::RemoteFile(dir.Path())), before);
    // The error appears once, not again for each attempt at a flush.
    EXPECT_EQ(start.world.CountLogs(engine::LogType::Error), 1);
    EXPECT_TRUE(start.world.HasLog(engine::LogType::Error, std::string(SaveKeys::FileName)));
    EXPECT_TRUE(start.world.HasLog(engine::LogType::Error, c.why));
    // An empty prefix matches any name, so this counts all the files in the remote folder.
    EXPECT_EQ(savetest::CountRemote(dir.Path(), ""), 1) << "no copy, no other file";
  }
}

TEST(SaveManagerTest, ADamagedFileWhoseCopyFailsIsNotWrittenOver) {
  TempDir dir;
  savetest::WriteFile(savetest::RemoteFile(dir.Path()), std::string(16, '\0'));
  // The file of zeros counts as damaged, and the write fault makes the attempt to copy it fail.
  GameStart start(dir.Path(), true, "write=fail");
  ASSERT_TRUE(start.Load());
  // Writes work again from here on, so only the manager's own refusal can keep the file as it was.
  st::SetFaults("");
  start.Save().Save();
  start.world.StepSeconds(2.5f);
  EXPECT_EQ(savetest::ReadFile(savetest::RemoteFile(dir.Path())), std::string(16, '\0'));
  EXPECT_TRUE(start.Save().IsDirty().Value());
  EXPECT_TRUE(start.world.HasLog(engine::LogType::Error, "could not be made"));
}

TEST(SaveManagerTest, AFailedWriteStaysDirtyAndIsRetriedAtTheNextFlushAndAtQuit) {
  TempDir dir;
  {
    GameStart start(dir.Path(), true, "write=fail");
    ASSERT_TRUE(start.Load());
    start.StepPastFlush();
    EXPECT_TRUE(start.Save().IsDirty().Value());
    EXPECT_TRUE(start.world.HasLog(engine::LogType::Warning, "stays pending"));
    EXPECT_FALSE(std::filesystem::exists(savetest::RemoteFile(dir.Path())));
    st::SetFaults("");
    // A new save arms the next flush. With the fault gone it writes the file and clears the flag.
    start.Save().SetFlagA(true);
    start.Save().Save();
    start.StepPastFlush();
    EXPECT_FALSE(start.Save().IsDirty().Value());
    EXPECT_TRUE(std::filesystem::exists(savetest::RemoteFile(dir.Path())));
    st::SetFaults("write=fail");
    start.Save().SetFlagB(true);
    start.Save().Save();
    start.StepPastFlush();
    EXPECT_TRUE(start.Save().IsDirty().Value());
    // The fault is lifted before the scope ends, so the write at quit can succeed. FlagB reaches
    // the disk by that route alone, which the next start checks.
    st::SetFaults("");
  }  // quit: the pending write is made
  GameStart next(dir.Path());
  ASSERT_TRUE(next.Load());
  EXPECT_TRUE(next.Save().GetFlagA());
  EXPECT_TRUE(next.Save().GetFlagB());
}

TEST(SaveManagerTest, UnreadableSettingsAreKeptAsideAndTheProgressLoads) {
  TempDir dir;
  SaveGood(dir.Path());
  {
    GameStart start(dir.Path());
    // A text stands where a number belongs, so the settings cannot be read. This start never calls
    // Load, so no manager state competes with the value.
    engine::PlayerPrefs::SetString(SaveKeys::SettingsKey, R"({"VolumeLevel1":"loud"})");
    engine::PlayerPrefs::Save();
  }
  GameStart start(dir.Path());
  ASSERT_TRUE(start.Load());
  EXPECT_TRUE(start.Save().GetFlagA());
  EXPECT_EQ(start.Save().GetVolumeLevel1(), 50);
  EXPECT_TRUE(start.world.HasLog(engine::LogType::Error, std::string(SaveKeys::SettingsKey) + ".damaged-"));
  start.StepPastFlush();
  const std::string prefs = *savetest::ReadFile(savetest::PrefsFile(dir.Path()));
  // The unreadable text moves to a key of its own in the same prefs file, so it is still there
  // after the default settings have been flushed.
  EXPECT_NE(prefs.find(std::string(SaveKeys::SettingsKey) + ".damaged-"), std::string::npos);
  EXPECT_NE(prefs.find("loud"), std::string::npos);
}

TEST(SaveManagerTest, LoadedValuesThatWouldBreakTheirUsersAreRepaired) {
  ScopedLocale locale("it_IT.UTF-8");
  TempDir dir;
  {
    GameStart start(dir.Path());
    // The lineup is too short, there are two slots in place of eight, the first carries the wrong
    // index, and both slot lists are incomplete.
    SteamCloudPrefs::SetString(SaveKeys::SaveDataKey,
                               R"({"Lineup":[1,2,3],"LineupSlots":[{"Index":5,"Lineup":[]},{"Index":1,"Lineup":[4]}]})");
    ASSERT_TRUE(SteamCloudPrefs::Save());
    engine::PlayerPrefs::SetString(SaveKeys::SettingsKey,
                                   R"({"Language":42,"VolumeLevel1":-4,"VolumeLevel2":250,"VolumeLevel3":47,)"
                                   R"("ScreenModeIndex":3,"ScreenSizes":[{"x":0,"y":1080},{"x":1280,"y":720}]})");
    engine::PlayerPrefs::Save();
  }
  GameStart start(dir.Path());
  ASSERT_TRUE(start.Load());
  SaveManager& save = start.Save();
  // The loaded values keep their places and the missing ones come from the default list at the
  // same positions.
  EXPECT_EQ(*save.GetLineup(), (LineupList{1, 2, 3, 25, 24, 21, 22, 23, 19, 18, 17}));
  ASSERT_EQ(save.GetLineupSlots()->size(), 8u);
  for (int i = 0; i < 8; ++i) {
    // The position in the list decides the index, so the first slot's stored 5 becomes 0.
    EXPECT_EQ(save.GetLineupSlots()->at(static_cast<size_t>(i)).Index, i);
    EXPECT_EQ(save.GetLineupSlots()->at(static_cast<size_t>(i)).Lineup->size(), 11u);
  }
  EXPECT_EQ(save.GetLineupSlots()->at(1).Lineup->at(0), 4);
  // The volumes go to the nearest step within range: -4 to 0, 250 to 100 and 47 to 50.
  EXPECT_EQ(save.GetVolumeLevel1(), 0);
  EXPECT_EQ(save.GetVolumeLevel2(), 100);
  EXPECT_EQ(save.GetVolumeLevel3(), 50);
  EXPECT_EQ(save.GetScreenModeIndex(), 0);
  // A width of zero makes the first size unusable, so it returns to the default 1920 by 1080. The
  // second is valid and is kept, which shows that each size is judged alone.
  EXPECT_EQ(save.GetScreenSizes()[0], engine::Vector2(1920, 1080));
  EXPECT_EQ(save.GetScreenSizes()[1], engine::Vector2(1280, 720));
  EXPECT_EQ(save.GetLanguage(), 10) << "italian, detected";
  // The language, three volumes, screen mode and one size make six; the lineup and slots account
  // for the rest. The check is a lower bound.
  EXPECT_GE(start.world.CountLogs(engine::LogType::Warning), 9);
}

TEST(SaveBackEndTest, DeleteKeyLeavesDirtyAloneAndASecondInitializeAddsNoFlush) {
  TempDir dir;
  GameStart start(dir.Path());
  PlayerPrefsSaveHandler handler;
  handler.Initialize();
  handler.Initialize();
  // Loading a missing key is not a pure read: it stores the default and marks the handler dirty,
  // though nothing is on disk yet.
  SettingsData settings = handler.Load<SettingsData>("k");
  EXPECT_TRUE(handler.IsDirty().Value()) << "a missing key stores the default";
  EXPECT_TRUE(handler.HasKey("k"));
  int writes = 0;
  const auto before = std::filesystem::exists(savetest::PrefsFile(dir.Path()));
  EXPECT_FALSE(before);
  // Skip(1) leaves out the current state. After that the counter rises each time the flag reports
  // false, so it counts finished flushes.
  auto sub = handler.IsDirty().Skip(1).Subscribe([&](const bool& dirty) { writes += dirty ? 0 : 1; });
  start.StepPastFlush();
  EXPECT_EQ(writes, 1);
  EXPECT_TRUE(std::filesystem::exists(savetest::PrefsFile(dir.Path())));
  handler.DeleteKey("k");
  // Deleting a key does not mark the handler dirty, so the removal alone schedules no write.
  EXPECT_FALSE(handler.IsDirty().Value());
  settings.VolumeLevel3 = 10;
  // No world step follows this save, so the value can reach the disk only through Dispose.
  handler.Save("k", settings);
  handler.Dispose();  // flushes what is pending
  sub->Dispose();
  EXPECT_NE(savetest::ReadFile(savetest::PrefsFile(dir.Path())).value_or("").find("\\\"VolumeLevel3\\\":10"),
            std::string::npos);
}

}  // namespace
}  // namespace game
