/*
 * Implements the in-play run: RunAsync opens the views, subscribes to throws, contacts and merges,
 * waits on the flow, then tears the run down. Each merge event has three listeners, which score
 * it, signal the stage and collect achievement data. Scoring feeds the PlayStatsTracker, whose
 * reports return through the OnChain methods and become cues, HUD values and voice lines. Voice
 * lines and captions run as forgotten tasks that coordinate through the caption view's Busy flag.
 * OnInitialize has to find a board first, because ResetForPlay and RunAsync throw without a
 * tracker.
 */
#include "game/modes/InPlayStates.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/task/Waits.h"
#include "game/audio/SoundCueNames.h"
#include "game/framework/MessageChannel.h"
#include "game/framework/Sequencer.h"
#include "game/gameplay/ObjectPokeMessage.h"
#include "game/gameplay/StageEventMessage.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/modes/PlayCues.h"
#include "game/services/achievements/AchievementManager.h"
#include "game/services/save/SaveManager.h"
#include "game/ui/AwaitViewAsync.h"
#include "game/ui/LocalizedLabel.h"

namespace game {
namespace {

// The stage code of a merge into the top kind.
constexpr int32_t TopKindStageCode = 6;

// Starts a view's open or close without waiting for it; a missing view is skipped.
void PlayViewForget(engine::Object* view, bool open, engine::CancellationToken token) {
  if (!view) return;
  if (open) {
    AwaitViewAsync(view, true, token).Forget();
  } else if (auto* animated = dynamic_cast<IAnimatedView*>(view)) {
    // Closing goes through IAnimatedView, so a view that does not implement it is left as it is.
    animated->PlayAsync(false, token).Forget();
  }
}

// The object row of an index, or none (with a warning naming what needed it).
const ObjectMaster* ObjectRow(int32_t index, std::string_view purpose) {
  // Callers get a borrowed pointer to a row the table owns, and must handle null. With 40 rows,
  // indexes 0 to 39 are valid, while -1 and 40 log the warning.
  const ObjectMasterTable& table = MasterDataStore::ObjectTable();
  if (index < 0 || index >= table.Count()) {
    engine::Log::Warning(fmt::format("In-play: {} skipped: object row {} is outside the object table ({} rows)", purpose,
                                     index, table.Count()));
    return nullptr;
  }
  return table.Rows()[static_cast<size_t>(index)].get();
}

}  // namespace

std::string InPlayState::TopKindCueOf(std::string_view voiceCue) {
  // The underscore itself is kept, so "horse_voice" gives "horse_" and then "horse_top". A name
  // without an underscore contributes nothing and the result is the bare suffix "top".
  const size_t underscore = voiceCue.find('_');
  std::string cue = underscore == std::string_view::npos ? std::string() : std::string(voiceCue.substr(0, underscore + 1));
  cue += TopKindCueSuffix;
  return cue;
}

InPlayState::InPlayState() = default;

// Covers destruction while a run is still active: the listeners and the start sequence hold a raw
// pointer to this state and must not fire once it is gone.
InPlayState::~InPlayState() {
  m_runCancel.Cancel();
  m_startSequence.Dispose();
  if (m_throwSubscription) m_throwSubscription->Dispose();
  for (MessageListener& listener : m_listeners) listener.Dispose();
}

void InPlayState::OnInitialize() {
  m_contactEffect = std::make_unique<ContactEffectMessage>();
  IPlayResultSink* board = Board();
  const GameParameters* parameters = BoardParameters();
  // The tracker gets this state as its chain listener, which is how scoring results come back
  // here. Without a board or its parameters m_stats stays null.
  if (board && parameters) m_stats = std::make_unique<PlayStatsTracker>(board, this, parameters);
}

void InPlayState::ResetForPlay() {
  // m_stats exists only if OnInitialize found a board, so this check also guards the Board()
  // dereference below.
  if (!m_stats) throw engine::InvalidOperationException("The in-play state has no board to score on");
  Board()->SetScore(0);
  m_stats->CloseChain();
  m_stats->ResetBest();
  HandToHud(HudChainResetValue{0});
}

void InPlayState::CloseOpenChain() {
  if (m_stats) m_stats->CloseChain();
}

template <class T>
void InPlayState::HandToHud(const T& value) const {
  // The cast asks for a view of exactly type T, so a HUD that does not take that value ignores it.
  // A null HUD casts to null and is skipped the same way.
  if (auto* view = dynamic_cast<IValueView<T>*>(Hud())) view->SetValue(value);
}

// Null when there is no mode A result. Callers then use their own defaults: 2 throws per event, a
// 2 second voice-line wait and a 1 second caption-clear wait.
const GameParameters* InPlayState::ModeAParameters() const {
  const auto& board = Context()->ModeAResult();
  return board ? board->Parameters() : nullptr;
}

engine::Task<> InPlayState::RunAsync(engine::CancellationToken token) {
  Flow()->LogState("run");
  if (!m_stats) throw engine::InvalidOperationException("The in-play state has no board to score on");
  // The previous run cancelled its source for good, so each run needs a new one; otherwise its
  // routines would start already cancelled.
  m_runCancel = engine::CancellationTokenSource();
  m_endHandled = false;
  // The exception is stored rather than handled in place, so that a normal end, a cancellation and
  // an error all pass through the same teardown before it is rethrown.
  std::exception_ptr failure;
  try {
    if (m_throwLoop) m_throwLoop->SetPaused(false);
    if (ICountdownControl* countdown = Countdown()) countdown->Start();
    PlayViewForget(Hud(), true, token);
    PlayViewForget(m_overlayView.Get(), true, token);
    PlayViewForget(m_captionView.Get(), true, token);
    if (ThrowSubscriptionFirst()) {
      StartThrowSubscription();
      StartStartCallback();
    } else {
      StartStartCallback();
      StartThrowSubscription();
    }
    m_listeners.push_back(MessageChannel<PlayEndZoneMessage>::Subscribe<InPlayState>(this, &InPlayState::OnEndMessage));
    m_listeners.push_back(MessageChannel<KindContactMessage>::Subscribe<InPlayState>(this, &InPlayState::OnKindContact));
    m_listeners.push_back(MessageChannel<GroundContactMessage>::Subscribe<InPlayState>(this, &InPlayState::OnGroundContact));
    // The merge counters are cleared before the listeners that update them subscribe, so no merge
    // of this run is lost to the reset.
    m_mergeCount = 0;
    m_maxKind = 0;
    m_listeners.push_back(MessageChannel<IMergeEvent>::Subscribe<InPlayState>(this, &InPlayState::ScoreMerge));
    m_listeners.push_back(MessageChannel<IMergeEvent>::Subscribe<InPlayState>(this, &InPlayState::SignalTopKindStage));
    m_topKindObjectIds.clear();
    m_overTopMerges = 0;
    m_listeners.push_back(MessageChannel<IMergeEvent>::Subscribe<InPlayState>(this, &InPlayState::CollectTopKindMerge));

    // The run stays here until the flow stops running, for example through Finish in OnEndMessage.
    // Cancellation leaves by exception and skips the closing steps below.
    co_await Flow()->WaitWhileRunningAsync(token);

    if (ICountdownControl* countdown = Countdown()) countdown->Stop();
    if (m_throwLoop) m_throwLoop->SetPaused(true);
    PlayViewForget(Hud(), false, token);
    PlayViewForget(m_overlayView.Get(), false, token);
    PlayViewForget(m_captionView.Get(), false, token);
  } catch (...) {
    failure = std::current_exception();
  }
  // Every way out ends the run's routines and drops its subscriptions, newest first.
  m_runCancel.Cancel();
  for (auto it = m_listeners.rbegin(); it != m_listeners.rend(); ++it) it->Dispose();
  m_listeners.clear();
  // Undoes the two start steps in the reverse of their order above: mode B subscribed to throws
  // first, so it kills the start sequence first, and mode A the other way round.
  if (ThrowSubscriptionFirst()) {
    m_startSequence.KillAndClear();
    if (m_throwSubscription) m_throwSubscription->Dispose();
  } else {
    if (m_throwSubscription) m_throwSubscription->Dispose();
    m_startSequence.KillAndClear();
  }
  m_throwSubscription.reset();
  if (failure) std::rethrow_exception(failure);
}

void InPlayState::StartStartCallback() {
  // The sequence is kept in a member so that a run ending within the first half second can kill it
  // before the start caption appears.
  m_startSequence = Sequencer::Delay(0.5f).AppendCallback<InPlayState>(this, &InPlayState::ShowStartCaption);
}

void InPlayState::StartThrowSubscription() {
  m_throwsSinceMerge = 0;
  // Without a throw loop there is no subscription, and the run simply plays no throw lines.
  if (m_throwLoop) m_throwSubscription = m_throwLoop->ThrowSignals().Subscribe([this](const engine::rx::Unit&) { OnThrow(); });
}

void InPlayState::OnEndMessage(PlayEndZoneMessage*, InPlayState* self) {
  if (self->m_endHandled) return;
  self->m_endHandled = true;
  if (ICountdownControl* countdown = self->Countdown()) countdown->Stop();
  // The chain is closed before BestChain is read for the report below.
  self->m_stats->CloseChain();
  if (AchievementManager* achievements = AchievementManager::Instance()) {
    // Each report is invoked only if it is not empty. Finish comes after all of them, so the run's
    // counters are still intact while they are read.
    if (!achievements->ReportBestChain().IsEmpty()) achievements->ReportBestChain().Invoke(self->m_stats->BestChain());
    for (const std::string& id : self->m_topKindObjectIds) {
      if (!achievements->ReportTopKindMerge().IsEmpty()) achievements->ReportTopKindMerge().Invoke();
      if (!achievements->ReportTopKindObject().IsEmpty()) achievements->ReportTopKindObject().Invoke(id);
    }
    // The report carries no count, so it is invoked once per merge: 2 merges past the top kind
    // give 2 invocations.
    for (int32_t i = 0; i < self->m_overTopMerges; ++i) {
      if (!achievements->ReportOverTopMerge().IsEmpty()) achievements->ReportOverTopMerge().Invoke();
    }
    if (!achievements->ReportMergeCount().IsEmpty()) achievements->ReportMergeCount().Invoke(self->m_mergeCount);
  }
  self->Flow()->Finish();
}

void InPlayState::OnKindContact(KindContactMessage*, InPlayState*) { PlayCues::Play(SoundCueNames::KindContact); }

void InPlayState::OnGroundContact(GroundContactMessage*, InPlayState*) { PlayCues::Play(SoundCueNames::GroundContact); }

void InPlayState::ScoreMerge(IMergeEvent* e, InPlayState* self) {
  self->m_throwsSinceMerge = 0;
  // The last kind and object id must be stored before AddMerge below, because OnChainInfo reads
  // them when the tracker reports this merge.
  self->m_lastKind = e->Kind();
  self->m_lastObjectId = e->InstanceId();
  self->m_maxKind = std::max(self->m_maxKind, e->Kind());
  self->m_mergeCount += 1;
  PlayCues::Play(SoundCueNames::Merge);
  self->m_contactEffect->Publish(static_cast<int32_t>(ContactEffectKind::Merge), e->Position(), engine::Vector3(), nullptr);
  const std::vector<KindPointsRow>& points = self->BoardParameters()->KindPointsTable();
  int32_t value = 0;
  // With 11 entries, kind 10 reads the last one, while kind 11 logs the warning and keeps 0. Such
  // a merge is still passed to the tracker and counted.
  if (e->Kind() >= 0 && e->Kind() < static_cast<int32_t>(points.size())) {
    value = points[static_cast<size_t>(e->Kind())].Points;
  } else {
    engine::Log::Warning(fmt::format("In-play: a merge into kind {} scores 0: the points table has {} entries", e->Kind(),
                                     points.size()));
  }
  // The chain window's timer lives as long as the flow context (the start-up component).
  self->m_stats->AddMerge(value, dynamic_cast<engine::MonoBehaviour*>(self->Context()));
}

void InPlayState::SignalTopKindStage(IMergeEvent* e, InPlayState*) {
  // Only an exact match signals the stage; a merge past the top kind does not.
  if (e->Kind() == TopKind) StageEventMessage::Instance().SetValue(TopKindStageCode);
}

// Merges below the top kind are ignored and those past it are only counted. An exact match stores
// an object id, and OnEndMessage turns both into reports.
void InPlayState::CollectTopKindMerge(IMergeEvent* e, InPlayState* self) {
  if (e->Kind() < TopKind) return;
  if (e->Kind() > TopKind) {
    self->m_overTopMerges += 1;
    return;
  }
  SaveManager& save = SaveManager::Instance();
  const auto& lineup = save.GetLineup();
  const int n = lineup ? static_cast<int>(lineup->size()) : 0;
  // The top object is the last lineup entry, index 10 in a lineup of 11. If its row is outside the
  // object table, the merge is left out of the list.
  const ObjectMaster* row = ObjectRow(save.GetLineupEntry(n - 1), "a top-kind merge's object");
  if (row) self->m_topKindObjectIds.emplace_back(row->ID().View());
}

void InPlayState::OnThrow() {
  m_throwsSinceMerge += 1;
  const GameParameters* modeA = ModeAParameters();
  const int32_t perEvent = modeA ? modeA->ThrowsPerEvent() : 2;
  // With a limit of 2, throws 1 and 2 stay quiet; the third makes 3 > 2, starts a line and resets
  // the count. ScoreMerge also resets it, so only throws in a row without a merge add up.
  if (m_throwsSinceMerge > perEvent) {
    PlayVoiceLineAsync(ThrowLinePrefix, &m_lastThrowVoiceLine).Forget();
    m_throwsSinceMerge = 0;
  }
}

void InPlayState::OnChainStep(int32_t level) {
  static constexpr std::string_view Cues[] = {SoundCueNames::Chain1, SoundCueNames::Chain2, SoundCueNames::Chain3,
                                              SoundCueNames::Chain4, SoundCueNames::Chain5};
  if (level <= 0) return;
  // Levels are 1-based and capped at the last cue: level 1 plays index 0, and level 7 is cut to 5
  // and plays index 4.
  PlayCues::Play(Cues[static_cast<size_t>(std::min(level, 5) - 1)]);
}

void InPlayState::OnChainInfo(const ChainInfo& r) {
  // The report is wrapped because HandToHud selects the view by the value's exact type, here
  // HudCommand.
  HandToHud(HudCommand(r));
  // Kind 4 qualifies with any count, kind 3 only with a non-zero one. Once the run has reached the
  // top kind, the celebration replaces both the chain line and the lineup effects below.
  if (r.Kind == 4 || (r.Kind == 3 && r.Count != 0)) {
    if (m_maxKind >= TopKind) {
      CelebrateTopKindAsync().Forget();
      return;
    }
    PlayVoiceLineAsync(ChainLinePrefix, &m_lastChainVoiceLine).Forget();
  }
  // A merge past the top kind (11) has no lineup slot to pulse, so it is excluded here.
  if (r.Kind >= 3 && r.Count != 0 && m_lastKind <= TopKind) {
    int row = 0;
    if (!SaveManager::Instance().TryGetLineupEntry(m_lastKind, row)) return;
    if (row < 0 || row >= MasterDataStore::ObjectTable().Count()) return;
    PlayCues::PlaySecondary(MasterDataStore::ObjectTable().Rows()[static_cast<size_t>(row)]->voiceID().View());
    HandToHud(LineupPulseValue{m_lastKind});
    HandToHud(LineupFlyValue{m_lastKind});
    ObjectPokeMessage::Publish(m_lastObjectId);
    return;
  }
  if (r.Kind == 2) OnChainGrowing(r);
}

void InPlayState::OnScoreChanged(int32_t score) { HandToHud(HudChainResetValue{score}); }

void InPlayState::ShowStartCaption(InPlayState* self) {
  CaptionView* caption = self->m_captionView.Get();
  if (caption) caption->Busy = true;
  const int slot = PlayCues::PlaySecondary(SoundCueNames::InPlayStart);
  if (!self->ClearCaptionWhenEnded(slot)) return;
  self->ShowCaption(StartCaption);
}

void InPlayState::ShowCaption(std::string_view text) {
  if (CaptionView* caption = m_captionView.Get()) caption->SetValue(ViewTextArg(std::string(text)));
}

bool InPlayState::ClearCaptionWhenEnded(int slot) {
  // The cue's end is what frees Busy and later restores the idle caption, so ShowStartCaption and
  // PlayVoiceLineAsync show their text only when this returns true.
  return PlayCues::OnSecondaryEnd(slot, [this] { ClearCaptionAsync().Forget(); });
}

engine::Task<> InPlayState::PlayVoiceLineAsync(std::string_view prefix, VoiceLinePtr* lastLine) {
  try {
    const GameParameters* modeA = ModeAParameters();
    // Busy is tested after this wait, not before, so a caption that appeared in the meantime makes
    // the line give way. When the run ends, the token cancels the wait.
    co_await engine::Delay(modeA ? modeA->WaitSecondsA() : 2.0f, m_runCancel.Token());
    CaptionView* caption = m_captionView.Get();
    if (caption && caption->Busy) co_return;
    std::vector<VoiceLinePtr> candidates;
    for (const auto& row : MasterDataStore::VoiceLineTable().Rows()) {
      if (!row->ID().View().starts_with(prefix)) continue;
      // Leaves out the line played last for this prefix, so it is not repeated back to back; with
      // two matching rows they alternate. Chain and throw lines each remember their own.
      if (row == *lastLine) continue;
      candidates.push_back(row);
    }
    if (candidates.empty()) co_return;
    const VoiceLinePtr line = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    const int slot = PlayCues::PlaySecondary(line->ID().View());
    if (!ClearCaptionWhenEnded(slot)) co_return;
    // Busy is claimed only once the cue is known to play, since nothing would release it
    // otherwise.
    if (caption) caption->Busy = true;
    // The caption in the selected language (the captions table, by the line's Id), else the row's own.
    LocalizedStringRef localized{"captions", std::string(line->ID().View()), std::string(line->Caption().View())};
    ShowCaption(LocalizedLabel::Resolve(localized));
    *lastLine = line;
  } catch (...) {
    // A routine ends silently (cancelled with the run, or failed).
  }
}

engine::Task<> InPlayState::ClearCaptionAsync() {
  try {
    // Busy is released at once, but the text stays up during the wait, so another line may claim
    // the caption.
    if (CaptionView* caption = m_captionView.Get()) caption->Busy = false;
    const GameParameters* modeA = ModeAParameters();
    co_await engine::Delay(modeA ? modeA->WaitSecondsC() : 1.0f, m_runCancel.Token());
    CaptionView* caption = m_captionView.Get();
    // Busy set again means a newer caption took over during the wait, for example 0.4 s into the
    // default 1 second, and the idle text must not overwrite it.
    if (caption && !caption->Busy) ShowCaption(IdleCaption);
  } catch (...) {
  }
}

engine::Task<> InPlayState::CelebrateTopKindAsync() {
  try {
    const engine::CancellationToken token = m_runCancel.Token();
    // The row is read once, before any wait, so the HUD notice and the later cue refer to the same
    // object.
    const int32_t row = SaveManager::Instance().GetLineupEntry(TopKind);
    HandToHud(TopKindNotice{row, token});
    co_await engine::WaitUntil(
        [this] {
          SessionHud* hud = Hud();
          // Without a HUD this stays false, so the celebration waits until the run is cancelled.
          return hud && hud->IsTargetHeld();
        },
        engine::PlayerLoopTiming::Update, token);
    PlayCues::Play(SoundCueNames::InPlayJingle);
    if (CaptionView* caption = m_captionView.Get()) caption->Busy = true;
    ShowCaption(TopKindCaption);
    co_await engine::Delay(BoardParameters()->WaitSecondsB());
    if (const ObjectMaster* object = ObjectRow(row, "the top-kind celebration cue")) {
      ClearCaptionWhenEnded(PlayCues::PlaySecondary(TopKindCueOf(object->voiceID().View())));
    }
    // Later chains go back to ordinary chain lines until another merge reaches the top kind.
    m_maxKind = 0;
  } catch (...) {
  }
}

// [SECTION] Mode A

IPlayResultSink* ModeAInPlayState::Board() const { return Context()->ModeAResult().get(); }

// Null without a board, in which case OnInitialize creates no tracker and the state cannot run.
const GameParameters* ModeAInPlayState::BoardParameters() const {
  const auto& board = Context()->ModeAResult();
  return board ? board->Parameters() : nullptr;
}

// [SECTION] Mode B

IPlayResultSink* ModeBInPlayState::Board() const { return Context()->ModeBResult().get(); }

const GameParameters* ModeBInPlayState::BoardParameters() const {
  const auto& board = Context()->ModeBResult();
  return board ? board->Parameters() : nullptr;
}

SessionHud* ModeBInPlayState::Hud() const { return m_hud.Get(); }

void ModeBInPlayState::OnChainGrowing(const ChainInfo& info) {
  const auto& board = Context()->ModeBResult();
  const GameParameterAsset* parameters = board ? board->Parameters() : nullptr;
  if (!parameters || !m_countdown) return;
  // Testing for equality pays the bonus once as a chain grows: with a bonus length of 5, count 5
  // adds the seconds and count 6 does not. A bonus amount of 0 or less adds nothing.
  if (info.Count == parameters->BonusChainLength() && parameters->BonusAmount() > 0) {
    m_countdown->AddSeconds(parameters->BonusAmount());
    HandToHud(BonusSecondsValue{parameters->BonusAmount()});
  }
}

}  // namespace game
