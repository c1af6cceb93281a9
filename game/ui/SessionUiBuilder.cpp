#include "game/ui/SessionUiBuilder.h"

#include <array>
#include <exception>
#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Sources.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundApi.h"
#include "game/audio/SoundCueNames.h"
#include "game/gameplay/ThrowPhaseController.h"
#include "game/ui/ContentViews.h"
#include "game/ui/IPlaySessionControl.h"
#include "game/ui/InteractionRegistry.h"
#include "game/ui/MenuItemBuilder.h"
#include "game/ui/MenuViewExtensions.h"
#include "game/ui/ScreenViewExtensions.h"
#include "game/ui/SessionHud.h"
#include "game/ui/SessionVolumeRows.h"

namespace game {

namespace {

// What the handlers of one session share; held by the registry's records and the entries' callbacks.
struct Session {
  engine::Ref<SessionHud> Hud;
  SessionUiFlow Flow;
  std::weak_ptr<InteractionRegistry> Registry;
  engine::Ref<ThrowPhaseController> ThrowController;
  IPlaySessionControl* Control = nullptr;
  engine::CancellationToken Token;
  std::vector<MenuCommandSender> Senders;  // one per panel with its own moves, made at build time
  bool Watching = false;                   // the top-kind watch runs (one per session)

  bool Guard() const { return Flow.IsRunning && Flow.IsRunning() && Hud && Hud->Interactive(); }

  void Go(MenuListView* target, std::function<void()> completion = {}) const {
    if (const auto registry = Registry.lock()) registry->FocusAsync<MenuListView>(target, std::move(completion)).Forget();
  }
  void Back(MenuListView* target, std::string_view cue) const {
    SoundApi::PlaySoundCue(cue, false);
    Go(target);
  }
  void Resume() const {
    ThrowController->SetPaused(false);
    engine::Physics::SetSimulationMode(engine::SimulationMode::FixedUpdate);
  }
  void Pause() const {
    ThrowController->SetPaused(true);
    engine::Physics::SetSimulationMode(engine::SimulationMode::Script);
  }
  void Hold() const { ThrowController->SetPaused(true); }
};

using SessionPtr = std::shared_ptr<Session>;
using Move = InteractionRegistry::MoveCallback;
using Item = InteractionRegistry::ItemCallback;

template <class T>
T& Required(T* value, const char* what) {
  if (!value) throw engine::NullReferenceException(fmt::format("SessionUiBuilder: the HUD has no {}", what));
  return *value;
}

// The four direction callbacks over a sender (a sender of count 0 sends nothing: no moves of its own).
struct Moves {
  Move Up, Down, Left, Right;
};
Moves MovesWith(const SessionPtr& s, size_t sender) {
  const auto end = [] {};
  return {[s, sender, end](MenuListView* v) { v->MoveUp(s->Senders[sender], end); },
          [s, sender, end](MenuListView* v) { v->MoveDown(s->Senders[sender], end); },
          [s, sender, end](MenuListView* v) { v->MovePrevious(s->Senders[sender], end); },
          [s, sender, end](MenuListView* v) { v->MoveNext(s->Senders[sender], end); }};
}

Item Guarded(const SessionPtr& s, std::function<void(MenuItem*)> body) {
  return [s, body = std::move(body)](MenuItem* entry) {
    if (s->Guard()) body(entry);
  };
}

void Register(InteractionRegistry& registry, MenuListView* target, const Moves& moves, Item button3, MenuItem::Listener selected,
              MenuItem::Listener submitted, Item button4, const engine::CancellationToken& token, Item button7, Item button12,
              std::function<void()> onEnter) {
  registry.Register(target, moves.Up, moves.Down, moves.Left, moves.Right, std::move(button3), std::move(selected), std::move(submitted),
                    std::move(button4), token, std::move(button7), std::move(button12), std::move(onEnter), {});
}

ButtonMenuItem& ButtonAt(MenuListView& panel, int index, const char* what) {
  auto* entry = dynamic_cast<ButtonMenuItem*>(&Required(panel.List(), what).GetItem(index));
  if (!entry) throw engine::InvalidCastException(fmt::format("SessionUiBuilder: entry {} of the {} is not a button entry", index, what));
  return *entry;
}

// The top-kind watch: each time layer 0 of the HUD's top-kind animator reaches the end state, back to the play.
void WatchTopKind(const SessionPtr& s) {
  if (s->Watching) return;
  s->Watching = true;
  engine::Animator* animator = s->Hud->TopKindAnimator();
  engine::Ref<engine::Animator> watched(animator);
  engine::rx::DisposablePtr watch =
      engine::rx::ObserveEveryValueChanged<bool>(animator, [watched] {
        return watched && watched->GetCurrentAnimatorStateInfo(0).IsName(SessionUiBuilder::TopKindEndState);
      }).Subscribe([s](const bool& atEnd) {
        if (atEnd && s->Hud) s->Go(s->Hud->PlayTarget());
      });
  s->Token.Register([watch] { watch->Dispose(); });
}

}  // namespace

namespace {

// Steps 1 to 7: everything up to the information view. Plain functions make the handlers, so that
// no lambda is made inside a coroutine.
SessionPtr WireSession(SessionHud* hudArg, SessionUiFlow inPlayFlow, const std::shared_ptr<InteractionRegistry>& registryArg,
                       ThrowPhaseController* throwController, IPlaySessionControl* sessionControl, const engine::CancellationToken& token) {
  // 1. What the handlers keep.
  auto s = std::make_shared<Session>();
  s->Hud = hudArg;
  s->Flow = std::move(inPlayFlow);
  s->Registry = registryArg;
  s->ThrowController = throwController;
  s->Control = sessionControl;
  s->Token = token;
  SessionHud& hud = Required(hudArg, "HUD");
  InteractionRegistry& registry = Required(registryArg.get(), "registry");
  MenuListView& play = Required(hud.PlayTarget(), "play target");
  LineupListView& lineup = Required(hud.LineupPanel(), "lineup panel");
  ItemPreviewView& detail = Required(hud.DetailPanel(), "detail panel");
  MenuListView& pause = Required(hud.PauseMenu(), "pause menu");
  MenuListView& volume = Required(hud.VolumePanel(), "volume panel");
  Required(hud.TopKindPopup(), "top-kind popup");

  s->Senders.push_back(MenuCommandSender::CreateWithCount(&play, 0));  // 0: no moves of its own
  s->Senders.push_back(MenuCommandSender::Create(&lineup));           // 1
  s->Senders.push_back(MenuCommandSender::CreateWithCount(&detail, 0));
  s->Senders.push_back(MenuCommandSender::Create(&pause));            // 3
  s->Senders.push_back(MenuCommandSender::Create(&volume));           // 4
  const Moves none = MovesWith(s, 0);
  const Moves empty{};
  const auto nothing = [](MenuItem*) {};

  // 2. The HUD keeps the registry.
  hud.SetRegistry(registryArg);

  // 3. The menu button opens the pause menu from the play.
  hud.SetMenuButtonHandler([s](MenuItem*) {
    if (!s->Guard()) return;
    s->Go(s->Hud->PlayTarget(), [s] {
      SoundApi::PlaySoundCue(SoundCueNames::SessionMenuCue, false);
      s->Go(s->Hud->PauseMenu());
    });
  });

  // 4. The play target and the lineup panel.
  Register(registry, &play, none, nothing, nothing, nothing, nothing, token, Guarded(s, [s](MenuItem*) {
             SoundApi::PlaySoundCue(SoundCueNames::SessionMenuCue, false);
             s->Go(s->Hud->PauseMenu());
           }),
           Guarded(s, [s](MenuItem*) {
             s->Go(s->Hud->LineupPanel(), [s] { MenuViewExtensions::Reselect(s->Hud->LineupPanel()); });
           }),
           [s] { s->Resume(); });
  const Item openDetail = Guarded(s, [s](MenuItem* entry) {
    SoundApi::PlaySoundCue(SoundCueNames::Select, false);
    s->Go(s->Hud->DetailPanel());
    s->Hud->LineupPanel()->SetSubmittedEntry(entry);
  });
  const Item lineupBack = Guarded(s, [s](MenuItem*) { s->Back(s->Hud->PlayTarget(), SoundCueNames::Decide); });
  Register(registry, &lineup, MovesWith(s, 1), openDetail, nothing, openDetail, lineupBack, token, nothing, lineupBack,
           [s] { s->Hold(); });
  if (engine::ui::Button* close = lineup.CloseButton()) {
    close->OnClick().AddListener([s] {
      if (!s->Guard()) return;
      SoundApi::PlaySoundCue(SoundCueNames::Select, false);
      s->Go(s->Hud->PlayTarget());
    });
  }

  // 5. The detail panel and the pause menu.
  const Item detailBack = Guarded(s, [s](MenuItem*) {
    SoundApi::PlaySoundCue(SoundCueNames::PanelOpen, false);
    s->Go(s->Hud->LineupPanel());
    if (MenuItem* submitted = s->Hud->LineupPanel()->SubmittedEntry()) submitted->Deselect();
  });
  Register(registry, &detail, none, detailBack, nothing, detailBack, detailBack, token, nothing, nothing, [s] {
    s->Hold();
    LineupListView* lineupView = s->Hud->LineupPanel();
    const int row = lineupView->CurrentLineupEntry();
    // Past the saved lineup there is no object to show.
    if (row == 2147483647) return;
    MenuItem* submitted = lineupView->SubmittedEntry();
    s->Hud->DetailPanel()->ShowItem(row, submitted ? submitted->GetTransform()->Position() : engine::Vector3());
  });
  const Item toPlay = Guarded(s, [s](MenuItem*) { s->Back(s->Hud->PlayTarget(), SoundCueNames::Decide); });
  Register(registry, &pause, MovesWith(s, 3), [s](MenuItem*) { MenuViewExtensions::Submit(s->Hud->PauseMenu()); }, nothing, nothing,
           toPlay, token, toPlay, nothing, [s] {
             s->Pause();
             MenuViewExtensions::Reselect(s->Hud->PauseMenu());
           });

  // 6. The five pause entries.
  using Builder = MenuItemBuilder<SessionHud*>;
  Builder::Begin(ButtonAt(pause, 0, "pause menu"), &hud)
      .OnSubmit([](SessionHud*) { SoundApi::PlaySoundCue(SoundCueNames::Decide, false); })
      .OnSubmit([s](SessionHud* h) { s->Go(h->PlayTarget()); });
  Builder::Begin(ButtonAt(pause, 1, "pause menu"), &hud)
      .OnSubmit([](SessionHud*) { SoundApi::PlaySoundCue(SoundCueNames::Select, false); })
      .OnSubmit([s](SessionHud* h) { s->Go(h->VolumePanel()); });
  Builder::Begin(ButtonAt(pause, 2, "pause menu"), &hud)
      .OnSubmit([](SessionHud*) { SoundApi::PlaySoundCue(SoundCueNames::Select, false); })
      .OnSubmit([s](SessionHud*) { s->Control->SetEndReason(2); })
      .OnSubmit([s](SessionHud* h) { s->Go(h->PlayTarget()); })
      .OnSubmit([s](SessionHud*) { s->Flow.Finish(); });
  Builder::Begin(ButtonAt(pause, 3, "pause menu"), &hud)
      .OnSubmit([](SessionHud*) { SoundApi::PlaySoundCue(SoundCueNames::Select, false); })
      .OnSubmit([](SessionHud* h) {
        if (DualMenuView* info = h->InfoView()) info->SetValue(DualMenuFlagValue{false});
      })
      .OnSubmit([s](SessionHud* h) { s->Go(h->InfoView(), [s] { MenuViewExtensions::Reselect(s->Hud->InfoView()); }); });
  Builder::Begin(ButtonAt(pause, 4, "pause menu"), &hud)
      .OnSubmit([](SessionHud*) { SoundApi::PlaySoundCue(SoundCueNames::Select, false); })
      .OnSubmit([s](SessionHud*) { s->Control->SetEndReason(3); })
      .OnSubmit([](SessionHud*) { engine::Physics::SetSimulationMode(engine::SimulationMode::FixedUpdate); })
      .OnSubmit([s](SessionHud*) { s->Flow.Finish(); });

  // 7. The volume panel: a back entry and three volume rows. A click submits the clicked entry.
  const Item toPause = Guarded(s, [s](MenuItem*) { s->Back(s->Hud->PauseMenu(), SoundCueNames::Decide); });
  Register(registry, &volume, MovesWith(s, 4), [s](MenuItem*) { MenuViewExtensions::Submit(s->Hud->VolumePanel()); }, nothing,
           [](MenuItem* entry) {
             if (entry) entry->Submit();
           },
           toPause, token, toPause, nothing, [s] { MenuViewExtensions::Reselect(s->Hud->VolumePanel()); });
  for (int row = 1; row <= 3; ++row) {
    auto* selector = dynamic_cast<ValueSelectorMenuItem*>(&Required(volume.List(), "volume list").GetItem(row));
    if (!selector) throw engine::InvalidCastException(fmt::format("SessionUiBuilder: volume entry {} is not a value selector", row));
    SessionVolumeRows::Setup(row, &hud, *selector);
  }
  Builder::Begin(ButtonAt(volume, 0, "volume panel"), &hud)
      .OnSubmit([](SessionHud*) { SoundApi::PlaySoundCue(SoundCueNames::Select, false); })
      .OnSubmit([s](SessionHud* h) { s->Go(h->PauseMenu()); });
  return s;
}

// Steps 10 (after the clone), 11 and 12.
void WireInfoView(const SessionPtr& s, InteractionRegistry& registry, DualMenuView* clone) {
  using Builder = MenuItemBuilder<SessionHud*>;
  SessionHud& hud = *s->Hud;
  const engine::CancellationToken& token = s->Token;
  const Moves empty{};
  hud.SetInfoView(clone);
  DualMenuView* info = clone;
  const Item infoBack = Guarded(s, [s](MenuItem*) { s->Back(s->Hud->PauseMenu(), SoundCueNames::Decide); });
  Register(registry, clone, empty, infoBack, {}, {}, infoBack, token, {}, {}, {});
  if (ButtonMenuItem* back = info->BackEntry()) {
    Builder::Begin(*back, &hud)
        .OnSubmit([](SessionHud*) { SoundApi::PlaySoundCue(SoundCueNames::Decide, false); })
        .OnSubmit([s](SessionHud* h) { s->Go(h->PauseMenu()); });
  }
  info->AttachHandler([s](MenuItem*) {
    SoundApi::PlaySoundCue(SoundCueNames::Decide, false);
    s->Go(s->Hud->PauseMenu());
  });

  // 12. The top-kind popup.
  Register(registry, hud.TopKindPopup(), empty, {}, {}, {}, {}, token, {}, {}, [s] {
    s->Pause();
    WatchTopKind(s);
  });
}

// Step 14's completion and step 15.
void StartPlay(const SessionPtr& s, InteractionRegistry& registry, MenuListView* play, const InputActionSet& actions) {
  s->Go(play, [s] {
    if (s->Hud) s->Hud->ReadyFlag().SetValue(false);
  });
  registry.RegisterDelayed(actions);
}

}  // namespace

engine::Task<> SessionUiBuilder::BuildWithAsync(SessionHud* hudArg, SessionUiFlow inPlayFlow, InputActionSet actions,
                                                std::shared_ptr<InteractionRegistry> registryArg, ThrowPhaseController* throwController,
                                                IPlaySessionControl* sessionControl, std::string infoViewKey,
                                                engine::CancellationToken token) {
  const SessionPtr s = WireSession(hudArg, std::move(inPlayFlow), registryArg, throwController, sessionControl, token);
  SessionHud& hud = *hudArg;
  InteractionRegistry& registry = *registryArg;

  // 8 to 12 load the information view; its loaded instance is released however the build ends.
  LoadedView<DualMenuView> loaded;
  std::exception_ptr failure;
  try {
    loaded = co_await ScreenViewExtensions::LoadViewAsync<DualMenuView>(infoViewKey, token);
    DualMenuView& source = Required(loaded.View.Get(), "information view (its prefab has no DualMenuView)");
    source.SetValue(DualMenuFlagValue{false});

    DualMenuView* clone = engine::Instantiate(&source, hud.InfoViewParent(), false);
    if (auto* rect = dynamic_cast<engine::ui::RectTransform*>(clone->GetTransform())) {
      rect->SetPivot(engine::Vector2(0.5f, 0.5f));
      rect->SetLocalPosition(engine::Vector3(0, 0, 0));
      rect->SetLocalScale(engine::Vector3(1, 1, 1));
    }
    WireInfoView(s, registry, clone);

    // 13. Every target starts closed.
    const std::array<MenuListView*, 7> targets{hud.PlayTarget(), hud.LineupPanel(), hud.DetailPanel(), hud.PauseMenu(),
                                               hud.VolumePanel(), clone, hud.TopKindPopup()};
    for (MenuListView* target : targets) co_await target->PlayAsync(false, token);

    // 14, 15. The play first; input 0.5 s later.
    StartPlay(s, registry, hud.PlayTarget(), actions);
  } catch (...) {
    failure = std::current_exception();
  }
  loaded.ReleaseView();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace game
