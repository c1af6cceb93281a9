#pragma once
// The in-play states: the one state of each play session's sub-flow, current while the player
// throws. A run releases the throw loop, opens the HUD, the overlay and the caption, scores every
// merge through the chain scorer, plays the merge, chain, contact and voice cues, shows voice-line
// captions, and ends when its sub-flow is finished: by the end message (the end zone), by the
// in-session menu (play again, leave) or, in mode B, by the countdown. Only the end message reports
// the play to the achievement manager.
//   ModeAInPlayState  mode A's board; HUD SessionHud
//   ModeBInPlayState  mode B's board; HUD AnimatorFlagPanel; drives the countdown (ICountdownControl)
//                     and adds the bonus seconds once when a chain reaches the bonus length
// Throw lines, the voice-line wait and the caption-clear wait read mode A's board in both modes.
//
// Index: [SECTION] Shared state  [SECTION] Mode A  [SECTION] Mode B

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CancellationToken.h"
#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "game/flow/RootFlow.h"
#include "game/framework/IFlowReceiver.h"
#include "game/framework/MessageListener.h"
#include "game/framework/SequenceHandle.h"
#include "game/gameplay/ContactEffectMessage.h"
#include "game/gameplay/GameplaySignals.h"
#include "game/gameplay/IChainListener.h"
#include "game/gameplay/MergeEventMessage.h"
#include "game/gameplay/PlayStatsTracker.h"
#include "game/gameplay/ThrowPhaseController.h"
#include "game/gameplay/ZoneMessages.h"
#include "game/masterdata/VoiceLineMaster.h"
#include "game/modes/ICountdownControl.h"
#include "game/modes/SessionViews.h"
#include "game/ui/AnimatorFlagPanel.h"
#include "game/ui/SessionHud.h"

namespace game {

// [SECTION] Shared state

class InPlayState : public RootFlowState,
                    public IChainListener,
                    public IFlowReceiver<InPlayOverlayView>,
                    public IFlowReceiver<CaptionView>,
                    public IFlowReceiver<ThrowPhaseController> {
 public:
  // Kinds 0 to 10 are the lineup's; a merge event of kind 10 is a merge into the top kind, 11 past it.
  static constexpr int32_t TopKind = 10;
  // The Id prefixes of the chain and throw voice lines.
  static constexpr std::string_view ChainLinePrefix = "chain_";
  static constexpr std::string_view ThrowLinePrefix = "throw_";
  // The fixed captions (string table entries of the modes' table).
  static constexpr std::string_view StartCaption = "modes/caption_start";
  static constexpr std::string_view TopKindCaption = "modes/caption_top_kind";
  static constexpr std::string_view IdleCaption = "modes/caption_idle";
  // Appended to the part of the top object's voice cue up to its first underscore.
  static constexpr std::string_view TopKindCueSuffix = "top";
  // The top object's celebration cue of a voice cue name ("horse_voice" -> "horse_top").
  static std::string TopKindCueOf(std::string_view voiceCue);

  InPlayState();
  ~InPlayState() override;

  // The chain scorer and the contact-effect message (once per flow build; needs the mode's board).
  void OnInitialize() override;
  // Before each play: result 0, chain closed, best chain 0, HUD score 0.
  void ResetForPlay();
  // After each play: the open chain closes.
  void CloseOpenChain();
  engine::Task<> RunAsync(engine::CancellationToken token) override;

  void Receive(InPlayOverlayView* view) override { m_overlayView = view; }
  void Receive(CaptionView* view) override { m_captionView = view; }
  void Receive(ThrowPhaseController* loop) override { m_throwLoop = loop; }

  // The chain scorer's reports.
  void OnChainStep(int32_t level) override;
  void OnChainInfo(const ChainInfo& info) override;
  void OnScoreChanged(int32_t score) override;
  // The throw loop's per-throw signal: a throw line after every ThrowsPerEvent + 1 throws without a merge.
  void OnThrow();

  // Readouts of the current run (tests, presentation).
  PlayStatsTracker* Stats() const noexcept { return m_stats.get(); }
  int32_t ThrowsSinceMerge() const noexcept { return m_throwsSinceMerge; }
  int32_t MaxKind() const noexcept { return m_maxKind; }
  int32_t MergeCount() const noexcept { return m_mergeCount; }
  int32_t OverTopMerges() const noexcept { return m_overTopMerges; }
  const std::vector<std::string>& TopKindObjectIds() const noexcept { return m_topKindObjectIds; }
  const VoiceLineMaster* LastChainVoiceLine() const noexcept { return m_lastChainVoiceLine.get(); }
  const VoiceLineMaster* LastThrowVoiceLine() const noexcept { return m_lastThrowVoiceLine.get(); }
  // What the session root handed over.
  InPlayOverlayView* Overlay() const noexcept { return m_overlayView.Get(); }
  CaptionView* Caption() const noexcept { return m_captionView.Get(); }
  ThrowPhaseController* ThrowLoop() const noexcept { return m_throwLoop.Get(); }
  // The token of the run's routines (cancelled when the run ends).
  engine::CancellationToken RunToken() const { return m_runCancel.Token(); }

 protected:
  // The mode's board (result sink, tuning asset).
  virtual IPlayResultSink* Board() const = 0;
  virtual const GameParameters* BoardParameters() const = 0;
  virtual SessionHud* Hud() const = 0;
  // Mode B's countdown (none in mode A).
  virtual ICountdownControl* Countdown() const { return nullptr; }
  // Mode B subscribes the throw signal before the start callback, mode A after it.
  virtual bool ThrowSubscriptionFirst() const { return false; }
  // Mode B's chain bonus (report grade 2).
  virtual void OnChainGrowing(const ChainInfo& info) { (void)info; }

  // Hands a value to the HUD when it takes values of that type.
  template <class T>
  void HandToHud(const T& value) const;

 private:
  using VoiceLinePtr = std::shared_ptr<const VoiceLineMaster>;

  static void OnEndMessage(PlayEndZoneMessage* message, InPlayState* self);
  static void OnKindContact(KindContactMessage* message, InPlayState* self);
  static void OnGroundContact(GroundContactMessage* message, InPlayState* self);
  static void ScoreMerge(IMergeEvent* e, InPlayState* self);
  static void SignalTopKindStage(IMergeEvent* e, InPlayState* self);
  static void CollectTopKindMerge(IMergeEvent* e, InPlayState* self);
  static void ShowStartCaption(InPlayState* self);
  void StartThrowSubscription();
  void StartStartCallback();
  void ShowCaption(std::string_view text);
  const GameParameters* ModeAParameters() const;

  engine::Task<> PlayVoiceLineAsync(std::string_view prefix, VoiceLinePtr* lastLine);
  engine::Task<> ClearCaptionAsync();
  engine::Task<> CelebrateTopKindAsync();
  // Registers ClearCaptionAsync on the end of a secondary cue; false when it did not play.
  bool ClearCaptionWhenEnded(int slot);

  std::unique_ptr<ContactEffectMessage> m_contactEffect;
  std::unique_ptr<PlayStatsTracker> m_stats;
  int32_t m_lastKind = 0;
  int32_t m_lastObjectId = 0;
  int32_t m_throwsSinceMerge = 0;
  int32_t m_maxKind = 0;
  VoiceLinePtr m_lastChainVoiceLine;
  VoiceLinePtr m_lastThrowVoiceLine;
  std::vector<std::string> m_topKindObjectIds;
  int32_t m_overTopMerges = 0;
  int32_t m_mergeCount = 0;
  engine::CancellationTokenSource m_runCancel;
  engine::Ref<InPlayOverlayView> m_overlayView;
  engine::Ref<CaptionView> m_captionView;
  engine::Ref<ThrowPhaseController> m_throwLoop;
  // The run's subscriptions and sequence.
  SequenceHandle m_startSequence;
  engine::rx::DisposablePtr m_throwSubscription;
  std::vector<MessageListener> m_listeners;
  // Only the run's first end message acts (colliders that enter together report once).
  bool m_endHandled = false;
};

// [SECTION] Mode A

class ModeAInPlayState final : public InPlayState, public IFlowReceiver<SessionHud> {
 public:
  void Receive(SessionHud* hud) override { m_hud = hud; }

 protected:
  IPlayResultSink* Board() const override;
  const GameParameters* BoardParameters() const override;
  SessionHud* Hud() const override { return m_hud.Get(); }

 private:
  engine::Ref<SessionHud> m_hud;
};

// [SECTION] Mode B

class ModeBInPlayState final : public InPlayState,
                               public IFlowReceiver<ICountdownControl>,
                               public IFlowReceiver<AnimatorFlagPanel> {
 public:
  void Receive(ICountdownControl* countdown) override { m_countdown = countdown; }
  void Receive(AnimatorFlagPanel* hud) override { m_hud = hud; }

 protected:
  IPlayResultSink* Board() const override;
  const GameParameters* BoardParameters() const override;
  SessionHud* Hud() const override;
  ICountdownControl* Countdown() const override { return m_countdown; }
  bool ThrowSubscriptionFirst() const override { return true; }
  void OnChainGrowing(const ChainInfo& info) override;

 private:
  ICountdownControl* m_countdown = nullptr;
  engine::Ref<AnimatorFlagPanel> m_hud;
};

}  // namespace game
