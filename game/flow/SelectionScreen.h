#pragma once
// SelectionScreen<TNext>: presents the objects unlocked by recently completed achievements, one per
// run, and offers to put each into the saved lineup. A run takes the first Id of the achievement
// manager's RecentUnlocks:
//   - no Id, or no achievement row: leaves at once;
//   - a reward object that is missing or disabled: the Id is kept in the saved PendingUnlockIds
//     (the main menu presents it once its object is enabled), saved, and the run leaves;
//   - otherwise it loads the selection view (ISelectionView) under the screen anchor, broadcasts it
//     to its flow, fills and opens it, and plays the SelectionScreen cue and the object's voice.
// Input: after 0.5 s, confirm (button 3) shows the choice part for the next lineup position (the
// show entry then hides). Once the choice part is shown, and from the frame after the view reported
// it, confirm submits the current choice through the command sender, the horizontal axis moves
// between the choices (Switch cue, wrapping) and cancel (button 4) declines without a cue.
// Accepting (once per run) writes the reward's object row index at the next lineup position, saves,
// leaves, and advances the position (wrapping from the lineup's size back to 1). Leaving removes the
// Id from RecentUnlocks and runs the screen again while Ids remain, else changes to TNext.
// The next lineup position is one static per instantiation: 1 at first and after MarkRequested.

#include <algorithm>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "game/audio/SoundApi.h"
#include "game/audio/SoundCueNames.h"
#include "game/flow/RootFlow.h"
#include "game/flow/ScreenAnchor.h"
#include "game/framework/IFlowReceiver.h"
#include "game/framework/Sequencer.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/services/achievements/AchievementManager.h"
#include "game/services/save/SaveManager.h"
#include "game/ui/AwaitViewAsync.h"
#include "game/ui/IAnimatedView.h"
#include "game/ui/IMenuView.h"
#include "game/ui/ISelectionView.h"
#include "game/ui/InputBinder.h"
#include "game/ui/MenuCommandSender.h"
#include "game/ui/MenuItemBuilder.h"
#include "game/ui/MenuListController.h"
#include "game/ui/PlatformTextTables.h"
#include "game/ui/ScreenViewExtensions.h"

namespace game {

template <class TNext>
class SelectionScreen : public RootFlowState, public ScreenAnchor, public IFlowReceiver<ISelectionView> {
 public:
  SelectionScreen() = default;

  // The next lineup position back to 1; callers call it right before they change to this screen.
  static void MarkRequested() { NextPosition() = 1; }
  static int NextLineupPosition() { return NextPosition(); }

  void Receive(ISelectionView* view) override { m_view = view; }
  ISelectionView* View() const noexcept { return m_view; }
  const std::string& CurrentId() const noexcept { return m_id; }

  engine::Task<> RunAsync(engine::CancellationToken token) override {
    Flow()->LogState("run");
    m_id.clear();
    AchievementManager* achievements = AchievementManager::Instance();
    if (achievements && !achievements->RecentUnlocks().empty()) m_id = achievements->RecentUnlocks().front();
    const AchievementMaster* achievement = m_id.empty() ? nullptr : MasterDataStore::AchievementTable().FindById(m_id);
    if (!achievement) {
      Leave(m_id);
      co_return;
    }
    const ObjectMasterTable& objects = MasterDataStore::ObjectTable();
    const ObjectMaster* reward = objects.FindById(achievement->RewardObjectId());
    m_rewardIndex = objects.FindIndexById(achievement->RewardObjectId());
    if (!reward || !reward->enable()) {
      SaveManager::Instance().GetPendingUnlockIds()->push_back(m_id);
      SaveManager::Instance().Save();
      Leave(m_id);
      co_return;
    }

    LoadedView<engine::Transform> loaded = co_await ScreenViewExtensions::LoadViewAsync<engine::Transform>(
        PlatformTextTables::Session().SelectionViewKey, AnchorTransform(), token);
    struct Release {
      SelectionScreen* state;
      LoadedView<engine::Transform>& view;
      ~Release() {
        state->m_inputShow.KillAndClear();
        state->m_inputChoice.KillAndClear();
        state->m_view = nullptr;
        view.ReleaseView();
      }
    } release{this, loaded};
    engine::Transform* root = loaded.View.Get();
    ISelectionView* view = root ? root->GetGameObject()->GetComponent<ISelectionView>() : nullptr;
    auto* menuView = dynamic_cast<IMenuView*>(view);
    auto* object = dynamic_cast<engine::Object*>(view);
    if (!view || !menuView || !object || !menuView->MenuList() || menuView->MenuList()->Count() < 3) {
      throw engine::InvalidCastException("SelectionScreen: the selection view needs ISelectionView and a menu of three entries");
    }
    Flow()->Broadcast<ISelectionView>(view);
    view->FillFor(m_id);
    co_await AwaitViewAsync(object, true, token);
    SoundApi::PlaySoundCue(SoundCueNames::SelectionScreen);
    SoundApi::PlaySecondaryCue(reward->voiceID().View());

    MenuListController& menu = *menuView->MenuList();
    m_showEntry = &menu.At(0);
    Bind(menu.At(0), SoundCueNames::Select, [](SelectionScreen* s) { s->ShowChoice(); });
    m_inputShow = Sequencer::Delay(0.5f).AppendWaitUntil<SelectionScreen>(this, &CheckShow);
    m_accepting = false;
    m_choiceSeen = false;
    Bind(menu.At(1), SoundCueNames::Select, [](SelectionScreen* s) { s->Accept(); });
    Bind(menu.At(2), SoundCueNames::Decide, [](SelectionScreen* s) { s->Leave(s->m_id); });
    m_sender = MenuCommandSender::Create(menuView);
    m_inputChoice = Sequencer::WaitUntil<SelectionScreen>(this, &CheckChoice);

    co_await Flow()->WaitWhileRunningAsync(token);
    co_await AwaitViewAsync(object, false, token);
  }

  // Removes one occurrence of id from RecentUnlocks; runs this screen again while Ids remain,
  // else changes to TNext.
  void Leave(const std::string& id) {
    AchievementManager* achievements = AchievementManager::Instance();
    bool more = false;
    if (achievements) {
      std::vector<std::string>& recent = achievements->RecentUnlocks();
      const auto it = std::find(recent.begin(), recent.end(), id);
      if (it != recent.end()) recent.erase(it);
      more = !recent.empty();
    }
    if (more) {
      Flow()->template ChangeState<SelectionScreen>();
    } else {
      Flow()->template ChangeState<TNext>();
    }
  }

  // Starts showing the choice part (once the view is open) and hides the show entry.
  void ShowChoice() {
    if (!m_view || m_view->IsChoiceShown()) return;
    m_view->ShowChoiceAsync(NextPosition()).Forget();
    if (MenuItem* entry = m_showEntry.Get()) entry->GetGameObject()->SetActive(false);
  }

  // Puts the reward at the next lineup position, saves and leaves; once per run.
  void Accept() {
    if (m_accepting) return;
    m_accepting = true;
    SaveManager& save = SaveManager::Instance();
    const int position = NextPosition();
    save.SetLineupEntry(position, m_rewardIndex);
    save.Save();
    Leave(m_id);
    const int count = save.GetLineup() ? static_cast<int>(save.GetLineup()->size()) : 0;
    NextPosition() = position + 1 >= count ? 1 : position + 1;
  }

 private:
  static int& NextPosition() {
    static int position = 1;
    static const bool reset = (engine::RegisterStaticReset([] { NextPosition() = 1; }), true);
    (void)reset;
    return position;
  }

  template <class TCallback>
  void Bind(MenuItem& entry, std::string_view cue, TCallback action) {
    auto* button = dynamic_cast<ButtonMenuItem*>(&entry);
    if (!button) throw engine::InvalidCastException("SelectionScreen: the selection view's entries must be buttons");
    MenuItemBuilder<SelectionScreen*>::Begin(*button, this)
        .OnSubmit([cue](SelectionScreen*) { SoundApi::PlaySoundCue(cue); })
        .OnSubmit(action);
  }

  static bool CheckShow(SelectionScreen* self) {
    InputActionHandlers<SelectionScreen*>::TryButton3(self->Context()->GetActions(), self,
                                                      [](SelectionScreen* s) { s->ShowChoice(); });
    return !self->Flow()->IsRunning();
  }

  static bool CheckChoice(SelectionScreen* self) {
    if (self->m_view && self->m_view->IsChoiceShown()) {
      // The choice acts from the frame after it was first seen, so the press that opened it never accepts.
      if (!self->m_choiceSeen) {
        self->m_choiceSeen = true;
      } else {
        InputBinder<SelectionScreen*>::Create(self->Context()->GetActions(), self)
            .OnButton3([](SelectionScreen* s) { s->m_sender.Submit(); })
            .OnAxis1Any([](SelectionScreen*) { SoundApi::PlaySoundCue(SoundCueNames::Switch); })
            .OnAxis1Negative([](SelectionScreen* s) { s->m_sender.SelectPrevious(); })
            .OnAxis1Positive([](SelectionScreen* s) { s->m_sender.SelectNext(); })
            .OnButton4([](SelectionScreen* s) { s->Leave(s->m_id); });
      }
    }
    return !self->Flow()->IsRunning();
  }

  ISelectionView* m_view = nullptr;
  MenuCommandSender m_sender{nullptr, 0};
  bool m_accepting = false;
  bool m_choiceSeen = false;
  std::string m_id;
  int m_rewardIndex = -1;
  engine::Ref<MenuItem> m_showEntry;
  SequenceHandle m_inputShow;
  SequenceHandle m_inputChoice;
};

}  // namespace game
