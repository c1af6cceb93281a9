/*
 * Turns reports from play into saved achievement progress and platform unlocks. InitializeAsync
 * takes or creates a saved record for each built-in id and master row and makes trackers for the
 * unfinished ones that can count; Register joins a tracker to the report delegate of its kind and
 * to this manager's two handlers. Reports then reach the tracker, whose Progress and Completed
 * events come back to OnTrackerProgress and OnTrackerCompleted, which save the record and report
 * it if its flags allow. The saved data must be loaded before any of this starts.
 */
#include "game/services/achievements/AchievementManager.h"

#include <array>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/services/achievements/AchievementConditionKinds.h"
#include "game/services/achievements/AchievementDefinitions.h"
#include "game/services/achievements/EventCountTrackerC.h"
#include "game/services/achievements/MatchCountTracker.h"
#include "game/services/achievements/MaxValueTracker.h"
#include "game/services/achievements/SteamAchievementBackend.h"
#include "game/services/achievements/SumTracker.h"
#include "game/services/achievements/ZeroValueCountTracker.h"
#include "game/services/save/SaveManager.h"

namespace game {
namespace {

// Built-in match text n: the object Id whose merge into the top kind completes built-in id n.
constexpr std::array<std::string_view, 28> BuiltInMatchTexts{
    "obj_001", "obj_002", "obj_003", "obj_004", "obj_005", "obj_006", "obj_007", "obj_008", "obj_009", "obj_010",
    "obj_011", "obj_012", "obj_013", "obj_014", "obj_015", "obj_016", "obj_017", "obj_018", "obj_019", "obj_020",
    "obj_022", "obj_023", "obj_024", "obj_025", "obj_026", "obj_027", "obj_028", "obj_029"};

constexpr std::string_view NoChannelMessage = "AchievementManager: the tracker's kind belongs to no report channel";

// The report channels in the order Register tests them.
enum class Channel { UnusedSignal, ResultValueA, BestChain, MergeCount, TopKindMerge, ResultValueB, OverTopMerge, TopKindObject, None };

template <class Kind>
bool Is(const IAchievementTracker& tracker) {
  return dynamic_cast<const Kind*>(&tracker) != nullptr;
}

// The first channel, in Register's order, that the tracker's kind belongs to.
Channel ChannelOf(const IAchievementTracker& t) {
  if (Is<MaxValueTrackerA>(t)) return Channel::ResultValueA;
  if (Is<MaxValueTrackerB>(t) || Is<SumTrackerC>(t)) return Channel::BestChain;
  // Sums of merges and plays without a merge both come from the merge count, so they share a
  // channel.
  if (Is<SumTrackerA>(t) || Is<ZeroValueCountTracker>(t)) return Channel::MergeCount;
  if (Is<EventCountTrackerC>(t)) return Channel::TopKindMerge;
  if (Is<SumTrackerB>(t)) return Channel::ResultValueB;
  if (Is<MatchCountTracker>(t)) return Channel::TopKindObject;
  return Channel::None;
}

template <class... Args>
const std::function<void(Args...)>& HandlerOf(IAchievementTracker& tracker) {
  // Throws std::bad_cast when the tracker's report arguments are not Args, so the channel switch
  // in Register has to name the right ones.
  return dynamic_cast<ReportTracker<Args...>&>(tracker).Handler();
}

// The tracker of a condition kind 1, 2 or 4 to 8 over record.
AchievementManager::TrackerPtr MakeConditionTracker(int kind, AchievementManager::RecordPtr record) {
  switch (kind) {
    case 1: return std::make_shared<MaxValueTrackerA>(std::move(record));
    case 2: return std::make_shared<MaxValueTrackerB>(std::move(record));
    case 4: return std::make_shared<EventCountTrackerC>(std::move(record));
    case 5: return std::make_shared<SumTrackerA>(std::move(record));
    case 6: return std::make_shared<SumTrackerB>(std::move(record));
    case 7: return std::make_shared<SumTrackerC>(std::move(record));
    case 8: return std::make_shared<ZeroValueCountTracker>(std::move(record));
    // Kind 3 is not made here because it also needs an object Id, which CreateTrackerForMasterId
    // looks up.
    default: return nullptr;
  }
}

}  // namespace

// [SECTION] Start-up

engine::Task<> AchievementManager::InitializeAsync() {
  // TakeRecord reads and writes the saved data below, so it has to be there before the first
  // tracker is made.
  if (!SaveManager::Instance().IsLoaded()) {
    throw engine::InvalidOperationException("AchievementManager: the saved data is not loaded");
  }
  m_trackers.clear();
  for (const auto& entry : DefaultRecordFactories()) {
    // A null tracker means there is nothing to count, as for a completed record, and is left out.
    if (TrackerPtr tracker = CreateTrackerForBuiltInId(entry.first)) m_trackers.push_back(std::move(tracker));
  }
  m_masterRecordFactories = FactoryMap<RecordFactory>();
  for (const AchievementMaster& row : MasterDataStore::AchievementTable().All()) {
    // The id and target are copied into the closure, so the factory holds no reference to the
    // table row.
    m_masterRecordFactories.Add(row.ID().ToString(), [id = row.ID().ToString(), target = row.TargetCount()] {
      auto record = std::make_shared<AchievementProgressRecord>();
      record->Id = id;
      record->Target = target;
      // Keeps master achievements in the save only: both event handlers skip the back end for such
      // a record.
      record->NoPlatformReport = true;
      return record;
    });
  }
  for (const auto& entry : m_masterRecordFactories) {
    if (TrackerPtr tracker = CreateTrackerForMasterId(entry.first)) m_trackers.push_back(std::move(tracker));
  }
  ResendCompletedUnlocks();
  m_initialized = true;
  co_return;
}

// [SECTION] Records and trackers

const FactoryMap<AchievementManager::RecordFactory>& AchievementManager::DefaultRecordFactories() {
  static const FactoryMap<RecordFactory> factories = [] {
    FactoryMap<RecordFactory> map;
    for (const std::string& id : AchievementDefinitions::Ids()) {
      map.Add(id, [id] {
        auto record = std::make_shared<AchievementProgressRecord>();
        record->Id = id;
        record->Target = 1;
        return record;
      });
    }
    return map;
  }();
  return factories;
}

const FactoryMap<AchievementManager::TrackerFactory>& AchievementManager::TrackerFactories() {
  static const FactoryMap<TrackerFactory> factories = [] {
    // Ids and match texts pair by position, so both lists leave out number 21 at the same place:
    // index 20 joins top_obj_022 to obj_022. The assert fixes only the length of the texts; a
    // longer id list would make at() throw.
    static_assert(BuiltInMatchTexts.size() == 28);
    FactoryMap<TrackerFactory> map;
    const std::vector<std::string>& ids = AchievementDefinitions::Ids();
    for (size_t n = 0; n < ids.size(); ++n) {
      map.Add(ids[n], [text = std::string(BuiltInMatchTexts.at(n))](RecordPtr record) -> TrackerPtr {
        return std::make_shared<MatchCountTracker>(std::move(record), text);
      });
    }
    return map;
  }();
  return factories;
}

// Runs the factory on each call, so the result is a new record that is not put into the save.
AchievementManager::RecordPtr AchievementManager::GetDefaultRecord(std::string_view builtInId) {
  return DefaultRecordFactories().At(builtInId)();
}

AchievementManager::TrackerPtr AchievementManager::CreateBuiltInTracker(RecordPtr record) {
  if (!record) throw engine::ArgumentNullException("AchievementManager: the record is null");
  const TrackerFactory& factory = TrackerFactories().At(record->Id);
  return factory(std::move(record));
}

AchievementManager::RecordPtr AchievementManager::TakeRecord(const std::string& id, const RecordFactory& factory) {
  SaveManager& save = SaveManager::Instance();
  RecordPtr record;
  // On a hit the factory is not run, so a TargetCount raised from 10 to 20 in the master data
  // leaves a record saved with 10 at 10.
  if (!save.TryGetAchievementRecord(id, record)) {
    // The stored object itself is the one the tracker counts in.
    record = factory();
    save.PutAchievementRecord(record);
  }
  return record;
}

AchievementManager::TrackerPtr AchievementManager::CreateTrackerForBuiltInId(const std::string& id) {
  RecordPtr record = TakeRecord(id, DefaultRecordFactories().At(id));
  // A saved record keeps its saved target and flags.
  if (record->IsCompleted()) return nullptr;
  TrackerPtr tracker = CreateBuiltInTracker(record);
  tracker->Start();
  Register(*tracker);
  return tracker;
}

AchievementManager::TrackerPtr AchievementManager::CreateTrackerForMasterId(const std::string& rowId) {
  // The record is created and saved before the row is examined, so a row that ends up with no
  // tracker still has one in the save.
  RecordPtr record = TakeRecord(rowId, m_masterRecordFactories.At(rowId));
  if (record->IsCompleted()) return nullptr;
  const AchievementMasterTable& table = MasterDataStore::AchievementTable();
  const AchievementMaster* row = table.FindById(record->Id);
  if (!row) throw engine::ArgumentException(fmt::format("AchievementManager: no achievement row '{}'", record->Id));
  const int kind = AchievementConditionKinds::KindOf(row->type());
  // An unknown type text is passed over without a warning, unlike an unknown object name below.
  if (kind == 0) return nullptr;
  TrackerPtr tracker;
  if (kind == 3) {
    const ObjectMaster* object = nullptr;
    for (const ObjectMaster& candidate : MasterDataStore::ObjectTable().All()) {
      // The row gives the object's Name, while the tracker matches by Id, so the name is turned
      // into an Id here; with equal names the first row wins.
      if (candidate.Name() == row->Parameter()) {
        object = &candidate;
        break;
      }
    }
    if (!object) {
      engine::Log::Warning(fmt::format("AchievementManager: the achievement '{}' names the object '{}', which no object row has; it counts nothing",
                                       rowId, row->Parameter().View()));
      return nullptr;
    }
    tracker = std::make_shared<MatchCountTracker>(record, object->ID().ToString());
  } else {
    tracker = MakeConditionTracker(kind, record);
  }
  tracker->Start();
  Register(*tracker);
  return tracker;
}

// The tracker's address is the key in the report delegate, and this manager's address is the key
// in the tracker's events; Unregister needs the same two to undo it.
void AchievementManager::Register(IAchievementTracker& tracker) {
  tracker.Progress().Add(this, [this](IAchievementTracker& t) { OnTrackerProgress(t); });
  tracker.Completed().Add(this, [this](IAchievementTracker& t) { OnTrackerCompleted(t); });
  IAchievementTracker* key = &tracker;
  switch (ChannelOf(tracker)) {
    case Channel::ResultValueA: m_reportResultValueA.Add(key, HandlerOf<int32_t>(tracker)); break;
    case Channel::BestChain: m_reportBestChain.Add(key, HandlerOf<int32_t>(tracker)); break;
    case Channel::MergeCount: m_reportMergeCount.Add(key, HandlerOf<int32_t>(tracker)); break;
    case Channel::TopKindMerge: m_reportTopKindMerge.Add(key, HandlerOf<>(tracker)); break;
    case Channel::ResultValueB: m_reportResultValueB.Add(key, HandlerOf<int32_t>(tracker)); break;
    case Channel::TopKindObject: m_reportTopKindObject.Add(key, HandlerOf<std::string_view>(tracker)); break;
    default: throw engine::ArgumentException(std::string(NoChannelMessage));
  }
}

void AchievementManager::Unregister(IAchievementTracker& tracker) {
  tracker.Progress().Remove(this);
  tracker.Completed().Remove(this);
  IAchievementTracker* key = &tracker;
  // ChannelOf depends only on the tracker's type, so this picks the delegate Register chose.
  switch (ChannelOf(tracker)) {
    case Channel::ResultValueA: m_reportResultValueA.Remove(key); break;
    case Channel::BestChain: m_reportBestChain.Remove(key); break;
    case Channel::MergeCount: m_reportMergeCount.Remove(key); break;
    case Channel::TopKindMerge: m_reportTopKindMerge.Remove(key); break;
    case Channel::ResultValueB: m_reportResultValueB.Remove(key); break;
    case Channel::TopKindObject: m_reportTopKindObject.Remove(key); break;
    default: throw engine::ArgumentException(std::string(NoChannelMessage));
  }
}

void AchievementManager::DisposeTrackers() {
  if (m_trackers.empty()) return;
  // Unregistering comes before the clear, because the delegates are keyed by the address of a
  // tracker that the clear may destroy.
  for (const TrackerPtr& tracker : m_trackers) Unregister(*tracker);
  m_trackers.clear();
  m_trackers.shrink_to_fit();
  m_masterRecordFactories.Clear();
}

void AchievementManager::OnTrackerProgress(IAchievementTracker& tracker) {
  const RecordPtr record = tracker.Record();
  SaveManager::Instance().PutAchievementRecord(record);
  // ReportAsStat picks what reaches the platform: with it set, each progress value is sent;
  // without it, nothing is sent until completion unlocks the id.
  if (!record->NoPlatformReport && record->ReportAsStat) ReportProgressAsync(record->Id, record->Counter.Value()).Forget();
}

void AchievementManager::OnTrackerCompleted(IAchievementTracker& tracker) {
  // The tracker's own handler has already disposed the counter; its value stays.
  const RecordPtr record = tracker.Record();
  SaveManager::Instance().PutAchievementRecord(record);
  // Master achievements are listed here too, since this comes before the platform test.
  m_recentUnlocks.push_back(record->Id);
  if (!record->NoPlatformReport) {
    if (record->ReportAsStat) {
      ReportProgressAsync(record->Id, record->Counter.Value()).Forget();
    } else {
      UnlockAsync(record->Id).Forget();
    }
  }
  // Stops further reports to this tracker; the object itself stays in m_trackers, so it is still
  // alive while its Completed event finishes.
  Unregister(tracker);
}

// Sends the unlocks of completed built-in records again at each start-up, because such records get
// no tracker and would not be reported otherwise. Records reported as a stat are left out.
void AchievementManager::ResendCompletedUnlocks() {
  const SaveManager& save = SaveManager::Instance();
  for (const auto& entry : DefaultRecordFactories()) {
    const RecordPtr record = save.FindAchievementRecord(entry.first);
    if (record && record->IsCompleted() && !record->NoPlatformReport && !record->ReportAsStat) UnlockAsync(record->Id).Forget();
  }
}

// [SECTION] Platform

IAchievementBackend& AchievementManager::Backend() {
  if (!m_backend) m_backend = std::make_shared<SteamAchievementBackend>();
  return *m_backend;
}

// Each task holds the back end, so one still in flight when the manager goes ends safely.
engine::Task<> AchievementManager::UnlockAsync(std::string id) {
  // Called for its side effect, so that m_backend is set before it is copied. The id came in by
  // value, as the forgotten task can outlive the caller's string.
  Backend();
  const std::shared_ptr<IAchievementBackend> backend = m_backend;
  co_await backend->UnlockAsync(std::move(id));
}

engine::Task<> AchievementManager::ReportProgressAsync(std::string id, int32_t value) {
  Backend();
  const std::shared_ptr<IAchievementBackend> backend = m_backend;
  co_await backend->ReportProgressAsync(std::move(id), value);
}

}  // namespace game
