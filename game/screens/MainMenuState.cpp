/*
 * Runs the main menu from music and view loading to the wait for a state change. RunAsync may turn
 * away early: when DuePendingIds returns anything, it goes to the selection screen before entries
 * or input exist. Otherwise BindEntries attaches a cue and a screen change to each entry, and
 * BindInput, polled as a wait condition, submits the current entry of m_view and so sets off those
 * same handlers. The wait ends when one of them, or cancel, changes the state.
 */
#include "game/screens/MainMenuState.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "game/audio/SoundApi.h"
#include "game/audio/SoundCueNames.h"
#include "game/flow/SelectionScreen.h"
#include "game/framework/SceneComponentRequest.h"
#include "game/framework/Sequencer.h"
#include "game/gameplay/StageEventMessage.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/presentation/StageZones.h"
#include "game/screens/FrontEndScreens.h"
#include "game/screens/ModeSelectState.h"
#include "game/screens/OptionsScreen.h"
#include "game/screens/QuitConfirmState.h"
#include "game/services/achievements/AchievementManager.h"
#include "game/services/language/GameLanguage.h"
#include "game/services/language/LanguageManager.h"
#include "game/services/save/SaveManager.h"
#include "game/ui/ContentViews.h"
#include "game/ui/InputBinder.h"
#include "game/ui/MenuItemBuilder.h"
#include "game/ui/MenuViewExtensions.h"
#include "game/ui/PlatformTextTables.h"
#include "game/ui/ScreenViewExtensions.h"

namespace game {
namespace {

using Selection = SelectionScreen<MainMenuState>;

// Started without being awaited, so the menu loads during the one-second stop. It takes no token:
// leaving the menu does not cut it off between the stop and the new music.
engine::Task<> RestartMusicAsync() {
  // With no music playing there is nothing to stop (the stop would only warn).
  if (!SoundApi::CurrentBgmName().empty()) co_await SoundApi::StopBgmAsync(1.0f);
  SoundApi::PlayBgm(SoundCueNames::FrontEndBgm);
}

// One plain function per target screen, so that the entry table can store its address as a
// Callback.
template <class TScreen>
void Go(MainMenuState* menu) {
  menu->Flow()->ChangeState<TScreen>();
}

}  // namespace

// One value shared by all instances, created at the first call. Nothing here resets it, so it
// keeps the last reading after the menu closes.
ActiveStateValue& MainMenuState::AxisValue() {
  static ActiveStateValue value;
  return value;
}

// Returns copies in saved order and leaves the pending list untouched. Given A with an enabled
// reward, B with a disabled one and C without a row, the result is just A: B is passed over
// silently and C with a warning.
std::vector<std::string> MainMenuState::DuePendingIds() {
  std::vector<std::string> due;
  const auto& pending = SaveManager::Instance().GetPendingUnlockIds();
  if (!pending) return due;
  for (const std::string& id : *pending) {
    const AchievementMaster* achievement = MasterDataStore::AchievementTable().FindById(id);
    const ObjectMaster* reward = achievement ? MasterDataStore::ObjectTable().FindById(achievement->RewardObjectId()) : nullptr;
    if (!reward) {
      engine::Log::Warning("MainMenuState: the pending unlock " + id + " has no achievement or reward row; it stays pending");
      continue;
    }
    if (reward->enable()) due.push_back(id);
  }
  return due;
}

engine::Task<> MainMenuState::RunAsync(engine::CancellationToken token) {
  Flow()->LogState("run");
  if (SoundApi::CurrentBgmName() != SoundCueNames::FrontEndBgm) RestartMusicAsync().Forget();

  LoadedView<AddressableContentPanel> loaded;
  ComponentLease<ToggleableSceneObject> lease;
  SequenceHandle input;
  // Set up before the first load, with references to locals that are still empty, so a failure at
  // any later await releases whatever has been obtained. Input is killed before m_view is cleared
  // because the poll handlers use that pointer.
  struct Release {
    MainMenuState* state;
    LoadedView<AddressableContentPanel>& view;
    ComponentLease<ToggleableSceneObject>& lease;
    SequenceHandle& input;
    ~Release() {
      input.KillAndClear();
      lease.Dispose();
      state->m_view = nullptr;
      view.ReleaseView();
    }
  } release{this, loaded, lease, input};

  loaded = co_await ScreenViewExtensions::LoadViewAsync<AddressableContentPanel>(PlatformTextTables::FrontEnd().MainMenuViewKey,
                                                                                 AnchorTransform(), token);
  AddressableContentPanel* view = loaded.View.Get();
  if (!view) throw engine::NullReferenceException("MainMenuState: the main-menu view has no AddressableContentPanel");
  m_view = view;
  MenuViewExtensions::Reselect(view);
  lease = co_await SceneComponentRequest<ToggleableSceneObject>::AcquireAsync(token);
  SaveManager& save = SaveManager::Instance();
  co_await view->LoadAsync(save.GetLanguage());

  const ToggleableSceneObject* display = lease.Value().Get();
  int stage = 1;
  if (!(display && display->IsActive())) {
    const auto& result = Context()->ModeAResult();
    // A missing result counts as 0 and so gives 2, while a score of 1200 gives 1. An active object
    // gives 1 without the score being looked at.
    stage = (result ? result->GetScore() : 0) <= 0 ? 2 : 1;
  }
  StageEventMessage::Instance().SetValue(stage);

  if (m_panel) {
    co_await m_panel->HideAsync(1);
    m_panel->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
  }

  const std::vector<std::string> due = DuePendingIds();
  if (!due.empty()) {
    if (AchievementManager* achievements = AchievementManager::Instance()) {
      auto& recent = achievements->RecentUnlocks();
      recent.insert(recent.end(), due.begin(), due.end());
    }
    Selection::MarkRequested();
    Flow()->ChangeState<Selection>();
    // Dereferencing without a check holds because due is not empty, and its Ids came from this
    // very list with no await in between.
    std::vector<std::string>& pending = *save.GetPendingUnlockIds();
    for (const std::string& id : due) {
      // Removes one occurrence per due Id. As duplicates appear in due as often as in the list,
      // pending A, B, A with only A due ends as B.
      const auto it = std::find(pending.begin(), pending.end(), id);
      if (it != pending.end()) pending.erase(it);
    }
    save.Save();
    co_return;
  }

  co_await LanguageManager::Instance().ChangeLanguageAsync(GameLanguageName(save.GetLanguage()));
  co_await view->PlayAsync(true, token);
  // Entries and input are bound only after the opening has finished, so a press during it does not
  // reach this menu's handlers, and the first poll finds every entry ready.
  BindEntries(*view);
  input = Sequencer::WaitUntil<MainMenuState>(this, &BindInput);
  co_await Flow()->WaitWhileRunningAsync(token);
  co_await view->PlayAsync(false, token);
}

void MainMenuState::BindEntries(AddressableContentPanel& view) {
  MenuListController* list = view.MenuList();
  if (!list || list->Count() < 5) throw engine::InvalidOperationException("MainMenuState: the main-menu view needs five entries");
  using Callback = void (*)(MainMenuState*);
  struct Entry {
    std::string_view cue;
    Callback action;
  };
  // The order must match the entries in the view, because the loop below pairs them by index;
  // entries past the fifth are left unbound.
  const Entry entries[] = {
      {SoundCueNames::Enter,
       [](MainMenuState* m) {
         // The flag is read at the submit, not when the entry is bound.
         if (SaveManager::Instance().GetFlagC()) {
           Go<ModeSelectState>(m);
         } else {
           Go<MovieState<ModeSelectState>>(m);
         }
       }},
      {SoundCueNames::Select, &Go<RankingFetchState>},
      {SoundCueNames::Select, &Go<ExtrasMenuState>},
      {SoundCueNames::Select, &Go<OptionsScreen>},
      {SoundCueNames::Select, &Go<InfoPagesState>},
  };
  for (int i = 0; i < 5; ++i) {
    auto* button = dynamic_cast<ButtonMenuItem*>(&list->At(i));
    if (!button) throw engine::InvalidCastException("MainMenuState: the main-menu entries must be buttons");
    // Copied because the table ends with this function while the handlers live on. The cue handler
    // is added ahead of the action, so the sound is asked for before the screen change.
    const Entry entry = entries[i];
    MenuItemBuilder<MainMenuState*>::Begin(*button, this)
        .OnSubmit([cue = entry.cue](MainMenuState*) { SoundApi::PlaySoundCue(cue); })
        .OnSubmit(entry.action);
  }
}

bool MainMenuState::BindInput(MainMenuState* self) {
  const InputActionSet& actions = self->Context()->GetActions();
  InputBinder<MainMenuState*>::Create(actions, self)
      .OnButton3([](MainMenuState* m) { MenuViewExtensions::Submit(m->m_view); })
      .OnAxis2Any([](MainMenuState*) { SoundApi::PlaySoundCue(SoundCueNames::Switch); })
      .OnAxis2Positive([](MainMenuState* m) { MenuViewExtensions::SelectPrevious(m->m_view); })
      .OnAxis2Negative([](MainMenuState* m) { MenuViewExtensions::SelectNext(m->m_view); })
      .OnButton4([](MainMenuState* m) { m->Flow()->ChangeState<QuitConfirmState>(); });
  // Without an action in that slot the published value stays as it was.
  if (engine::InputAction* axis = actions.Slot(9)) AxisValue().SetValue(axis->ReadValue<float>());
  return !self->Flow()->IsRunning();
}

}  // namespace game
