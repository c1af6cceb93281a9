#pragma once
// AchievementManager: the scene singleton that keeps every achievement: the 28 built-in ones
// (AchievementDefinitions), unlocked on the store, and the master data's achievement table's,
// kept in the saved progress only. InitializeAsync (once, after the saved data and the master data
// are loaded) makes every achievement's record and one tracker per unfinished achievement; game
// code reports a play through the eight report channels; the trackers count, and the manager
// stores each changed record in the saved data (in memory: it never saves), lists new completions
// in RecentUnlocks and sends built-in unlocks to the back end, without waiting for them.
//
// The report channels and what counts on each (the channel belongs to the tracker kind):
//   ReportUnusedSignal ()          nobody reports it; no kind listens
//   ReportResultValueA (int)       the play's result value        MaxValueTrackerA   (max_result)
//   ReportBestChain (int)          the longest chain of the play  MaxValueTrackerB   (max_chain),
//                                                                 SumTrackerC        (sum_chain)
//   ReportMergeCount (int)         the merges of the play         SumTrackerA        (sum_merges),
//                                                                 ZeroValueCountTracker (no_merge_play)
//   ReportTopKindMerge ()          once per merge into the top kind  EventCountTrackerC (top_kind_merge)
//   ReportResultValueB (int)       the play's result value        SumTrackerB        (sum_result)
//   ReportOverTopMerge ()          once per merge past the top kind; no kind listens
//   ReportTopKindObject (text)     the top kind's object Id, once per merge into the top kind
//                                                                 MatchCountTracker  (object_merge,
//                                                                 and every built-in achievement)
// At the end of a play the in-play state reports ReportBestChain; for each merge into the top kind
// ReportTopKindMerge then ReportTopKindObject; ReportOverTopMerge per merge past it;
// ReportMergeCount. The result state then reports ReportResultValueB, then ReportResultValueA.
//
// [SECTION] Start-up  [SECTION] Report channels  [SECTION] Recent unlocks  [SECTION] Records and
// trackers  [SECTION] Platform

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/task/Task.h"
#include "game/framework/SceneSingleton.h"
#include "game/services/achievements/FactoryMap.h"
#include "game/services/achievements/HandlerList.h"
#include "game/services/achievements/IAchievementBackend.h"
#include "game/services/achievements/IAchievementTracker.h"
#include "game/services/save/AchievementProgressRecord.h"

namespace game {

class AchievementManager final : public SceneSingleton<AchievementManager> {
 public:
  ENGINE_TYPE_NAME(AchievementManager)

  using RecordPtr = std::shared_ptr<AchievementProgressRecord>;
  using TrackerPtr = std::shared_ptr<IAchievementTracker>;
  using RecordFactory = std::function<RecordPtr()>;
  using TrackerFactory = std::function<TrackerPtr(RecordPtr)>;
  using SignalChannel = HandlerList<>;
  using ValueChannel = HandlerList<int32_t>;
  using TextChannel = HandlerList<std::string_view>;

  // [SECTION] Start-up

  // For each built-in id in order, then each row of the achievement table in table order: takes
  // the saved record, or stores a new default one; an unfinished one gets a started, registered
  // tracker. A row whose `type` is none of the eight condition texts gets no tracker, nor does an
  // object_merge row whose parameter names no object (a warning names both). Then the unlock of
  // every complete built-in record is sent again (the back end sets it only when the store does not
  // show it), so an unlock lost while the store was away reaches it at a later start. Completes at
  // once; fails with InvalidOperationException when the saved data is not loaded, and with the error
  // of any step.
  engine::Task<> InitializeAsync();
  // True once InitializeAsync has completed.
  bool IsInitialized() const noexcept { return m_initialized; }

  // [SECTION] Report channels (reporters invoke a channel when it is not empty; each invocation runs
  // the handlers of the channel as it was when the report began, in registration order)

  SignalChannel& ReportUnusedSignal() noexcept { return m_reportUnusedSignal; }
  ValueChannel& ReportResultValueA() noexcept { return m_reportResultValueA; }
  ValueChannel& ReportBestChain() noexcept { return m_reportBestChain; }
  ValueChannel& ReportMergeCount() noexcept { return m_reportMergeCount; }
  SignalChannel& ReportTopKindMerge() noexcept { return m_reportTopKindMerge; }
  SignalChannel& ReportOverTopMerge() noexcept { return m_reportOverTopMerge; }
  ValueChannel& ReportResultValueB() noexcept { return m_reportResultValueB; }
  TextChannel& ReportTopKindObject() noexcept { return m_reportTopKindObject; }

  // [SECTION] Recent unlocks

  // The ids completed since the list was last cleared (flow states add ids too).
  std::vector<std::string>& RecentUnlocks() noexcept { return m_recentUnlocks; }
  void ClearRecentUnlocks() noexcept { m_recentUnlocks.clear(); }

  // [SECTION] Records and trackers

  // Built-in id -> factory of its default record (counter 0, target 1, both flags false).
  static const FactoryMap<RecordFactory>& DefaultRecordFactories();
  // Built-in id -> factory of its MatchCountTracker over a record; built-in id n matches the object
  // Id of built-in match text n (the id without its "top_").
  static const FactoryMap<TrackerFactory>& TrackerFactories();
  // A new default record of a built-in id; ArgumentException for another id.
  static RecordPtr GetDefaultRecord(std::string_view builtInId);
  // A new MatchCountTracker of the record's built-in id; ArgumentException for another id.
  static TrackerPtr CreateBuiltInTracker(RecordPtr record);
  // Row Id -> factory of its default record (counter 0, the row's target, NoPlatformReport true);
  // filled by InitializeAsync.
  const FactoryMap<RecordFactory>& MasterRecordFactories() const noexcept { return m_masterRecordFactories; }
  // The trackers InitializeAsync made, built-in first; completed ones stay.
  const std::vector<TrackerPtr>& Trackers() const noexcept { return m_trackers; }

  // Subscribes to the tracker's events and adds its handler to its kind's channel.
  // ArgumentException (after subscribing) for a tracker of no channel.
  void Register(IAchievementTracker& tracker);
  // Undoes Register (what is not there changes nothing); ArgumentException for a tracker of no channel.
  void Unregister(IAchievementTracker& tracker);
  // Unregisters every tracker in list order, then drops the trackers (which ends their counter
  // subscriptions) and the master factories. Runs when the component is destroyed.
  void DisposeTrackers();

  // [SECTION] Platform

  // The back end, a SteamAchievementBackend made on first use.
  IAchievementBackend& Backend();
  // Await the back end's operation of the same name.
  engine::Task<> UnlockAsync(std::string id);
  engine::Task<> ReportProgressAsync(std::string id, int32_t value);

 protected:
  void OnRegistered() override {}
  void OnReleased() override { DisposeTrackers(); }

 private:
  TrackerPtr CreateTrackerForBuiltInId(const std::string& id);
  TrackerPtr CreateTrackerForMasterId(const std::string& rowId);
  RecordPtr TakeRecord(const std::string& id, const RecordFactory& factory);
  void OnTrackerProgress(IAchievementTracker& tracker);
  void OnTrackerCompleted(IAchievementTracker& tracker);
  void ResendCompletedUnlocks();

  std::shared_ptr<IAchievementBackend> m_backend;
  std::vector<TrackerPtr> m_trackers;
  FactoryMap<RecordFactory> m_masterRecordFactories;
  SignalChannel m_reportUnusedSignal;
  ValueChannel m_reportResultValueA;
  ValueChannel m_reportBestChain;
  ValueChannel m_reportMergeCount;
  SignalChannel m_reportTopKindMerge;
  SignalChannel m_reportOverTopMerge;
  ValueChannel m_reportResultValueB;
  TextChannel m_reportTopKindObject;
  std::vector<std::string> m_recentUnlocks;
  bool m_initialized = false;
};

}  // namespace game
