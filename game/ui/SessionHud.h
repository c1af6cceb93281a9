#pragma once
// SessionHud: the view of a play. It shows the play's total and the open chain with rolling
// counters, the chain's bonus count and factor, a plain number (the best score), the lineup of
// object kinds as icons (pulses and flying icons), and it holds the seven input targets of the
// in-session user interface with the session's InteractionRegistry (SessionUiBuilder wires them).
// The in-play states drive it through its IValueView inputs (HudValues.h):
//   HudCommand by Kind: 0 nothing; 1 chain popup shown, chain counter to 0; 2 bonus count and
//   factor written, both bonus animators shown; 3 chain end with Total; 4 bonus animators hidden,
//   chain end with Total; other kinds throw ArgumentOutOfRangeException before anything changes.
//   After kinds 0..4 the chain counter is set to ChainValue. A chain end kills the chain sequence,
//   hides a shown chain popup and sets the total counter.
//   HudNumberValue: the number text; HudChainResetValue 0: the total counter to 0.
//   LineupPulseValue / LineupFlyValue: a lineup position (outside the icons: ArgumentOutOfRange).
//   LineupRefreshValue: every icon whose saved lineup entry names a cached object takes its sprite.
//   TopKindNotice: once the play target is current (and one frame more), opens the top-kind popup
//   with that object's icon.
// Counters show their value clamped to 0..999999; a decrease shows at once, an increase rolls
// over the counter's duration (0.2 s). Row indexes from the saved lineup are outside input: a row
// outside the object table or without cached assets leaves the icon as it is and logs once.
// The HUD is interactive only after its open animation and until its close animation ends.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/rx/ComponentPool.h"
#include "engine/task/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/ObservableFlag.h"
#include "game/framework/SequenceHandle.h"
#include "game/presentation/ValueEffects.h"
#include "game/ui/AnimatedPanels.h"
#include "game/ui/ContentViews.h"
#include "game/ui/DataListViews.h"
#include "game/ui/HudValues.h"
#include "game/ui/IAnimatedView.h"
#include "game/ui/IMenuView.h"
#include "game/ui/MenuItem.h"
#include "game/ui/MenuListController.h"
#include "game/ui/MenuListView.h"
#include "game/ui/ViewInterfaces.h"

namespace game {

class InteractionRegistry;
class SessionHud;

// A number that rolls from the value shown towards its target over a duration.
class RollingCounter {
 public:
  static constexpr int MaxShown = 999999;
  RollingCounter(engine::ui::Text* text, float duration, bool altFormat, SessionHud* owner);
  ~RollingCounter();
  RollingCounter(const RollingCounter&) = delete;
  RollingCounter& operator=(const RollingCounter&) = delete;

  // A decrease shows at once; otherwise the roll (re)starts from the value shown.
  void Set(int value);
  int Shown() const noexcept { return m_shown; }
  int Target() const noexcept { return m_target; }
  bool AltFormat() const noexcept { return m_altFormat; }
  void Redraw();

 private:
  static void OnProgress(RollingCounter* self, float t);

  engine::Ref<engine::ui::Text> m_text;
  float m_duration;
  bool m_altFormat;
  int m_shown = 0;
  int m_target = 0;
  SequenceHandle m_sequence;
  SessionHud* m_owner;
};

// Flying lineup icons: instances of the prefab made at the scene root, kept under Parent when idle.
class LineupIconPool final : public engine::rx::ComponentPool<PositionBlendEffect> {
 public:
  LineupIconPool(engine::Transform* parent, PositionBlendEffect* prefab) : m_parent(parent), m_prefab(prefab) {}

 protected:
  PositionBlendEffect* CreateInstance() override;
  void OnBeforeReturn(PositionBlendEffect* instance) override;

 private:
  engine::Ref<engine::Transform> m_parent;
  engine::Ref<PositionBlendEffect> m_prefab;
};

class SessionHud : public engine::MonoBehaviour,
                   public IMenuView,
                   public IAnimatedView,
                   public IValueView<HudCommand>,
                   public IValueView<HudNumberValue>,
                   public IValueView<HudChainResetValue>,
                   public IValueView<LineupPulseValue>,
                   public IValueView<LineupFlyValue>,
                   public IValueView<LineupRefreshValue>,
                   public IValueView<TopKindNotice> {
 public:
  ENGINE_TYPE_NAME(SessionHud)
  // Literals of the HUD's texts and animator parameters.
  static constexpr const char* PlainFormat = "{0}";
  static constexpr const char* ChainFormat = "{0}";
  static constexpr const char* FactorPrefix = "x";
  static constexpr const char* IconPulseTrigger = "Pulse";
  static constexpr float FlyingIconSeconds = 3.0f;

  SessionHud();
  ~SessionHud() override;
  void Reflect(engine::Reflector& r) override;

  // [SECTION] Inputs
  void SetValue(const HudCommand& command) override;
  void SetValue(const HudNumberValue& value) override;
  void SetValue(const HudChainResetValue& value) override;
  void SetValue(const LineupPulseValue& value) override;
  void SetValue(const LineupFlyValue& value) override;
  void SetValue(const LineupRefreshValue& value) override;
  // Starts ShowHeldObjectIconAsync without waiting for it.
  void SetValue(const TopKindNotice& notice) override;
  engine::Task<> ShowHeldObjectIconAsync(TopKindNotice notice);

  // [SECTION] View
  MenuListController* MenuList() const override { return m_menuList.Get(); }
  void Execute(const ViewCommand& command) override;
  // The HUD's show or hide animation; Interactive becomes `open` when it has played.
  engine::Task<> PlayAsync(bool open, engine::CancellationToken token) override;
  bool Interactive() const noexcept { return m_interactive; }
  // The top-kind popup (the play target) is current and the registry is not switching.
  bool IsTargetHeld() const;
  bool IsPlayTargetCurrent() const;
  // Makes handler the menu button's only submit listener.
  void SetMenuButtonHandler(MenuItem::Listener handler);

  // [SECTION] Targets and parts (prefab references)
  MenuListView* PlayTarget() const { return m_playTarget.Get(); }
  LineupListView* LineupPanel() const { return m_lineupPanel.Get(); }
  ItemPreviewView* DetailPanel() const { return m_detailPanel.Get(); }
  WrappingListView* PauseMenu() const { return m_pauseMenu.Get(); }
  ValueListView* VolumePanel() const { return m_volumePanel.Get(); }
  DualMenuView* InfoView() const { return m_infoView.Get(); }
  TriggerListView* TopKindPopup() const { return m_topKindPopup.Get(); }
  void SetInfoView(DualMenuView* view) { m_infoView = view; }
  engine::Transform* InfoViewParent() const { return m_infoViewParent.Get(); }
  engine::Animator* TopKindAnimator() const { return m_topKindAnimator.Get(); }
  engine::ui::Image* TopKindImage() const { return m_topKindImage.Get(); }
  engine::Animator* ChainPopup() const { return m_chainPopup.Get(); }
  MenuItem* MenuButton() const { return m_menuButton.Get(); }
  const std::vector<engine::Ref<engine::ui::Image>>& LineupIcons() const { return m_lineupIcons; }
  const std::vector<engine::Ref<engine::Animator>>& LineupIconAnimators() const { return m_lineupIconAnimators; }
  LineupIconPool* IconPool() const { return m_iconPool.get(); }
  engine::ui::Text* NumberText() const { return m_numberText.Get(); }
  engine::ui::Text* BonusCountText() const { return m_bonusCountText.Get(); }
  engine::ui::Text* BonusFactorText() const { return m_bonusFactorText.Get(); }

  // [SECTION] Session state
  const std::shared_ptr<InteractionRegistry>& Registry() const { return m_registry; }
  void SetRegistry(std::shared_ptr<InteractionRegistry> registry) { m_registry = std::move(registry); }
  ObservableFlag& ReadyFlag() { return *m_readyFlag; }
  RollingCounter* ChainCounter() const { return m_chainCounter.get(); }
  RollingCounter* TotalCounter() const { return m_totalCounter.get(); }
  float ChainCountDuration = 0.2f;
  float TotalCountDuration = 0.2f;

  void Start() override;

 protected:
  void OnDestroy() override;

 private:
  void EndChain(int total);
  // The icon of object row `row` from the object-asset cache, or null (logged once per row).
  engine::Sprite* IconOf(int row);
  void ReturnIcon(PositionBlendEffect* icon);

  engine::Ref<engine::Transform> m_infoViewParent;
  engine::Ref<engine::Animator> m_hudAnimator;
  engine::Ref<engine::Animator> m_chainPopup;
  engine::Ref<engine::Animator> m_bonusAnimatorA;
  engine::Ref<engine::Animator> m_bonusAnimatorB;
  engine::Ref<engine::ui::Text> m_totalText;
  engine::Ref<engine::ui::Text> m_chainText;
  engine::Ref<engine::ui::Text> m_numberText;
  engine::Ref<engine::ui::Text> m_bonusCountText;
  engine::Ref<engine::ui::Text> m_bonusFactorText;
  engine::Ref<engine::GameObject> m_lineupIconsRoot;
  engine::Ref<PositionBlendEffect> m_iconPrefab;
  engine::Ref<engine::GameObject> m_iconPoolRoot;
  engine::Ref<MenuListController> m_menuList;
  engine::Ref<engine::Animator> m_topKindAnimator;
  engine::Ref<engine::ui::Image> m_topKindImage;
  engine::Ref<MenuItem> m_menuButton;
  engine::Ref<WrappingListView> m_pauseMenu;
  engine::Ref<ValueListView> m_volumePanel;
  engine::Ref<MenuListView> m_playTarget;
  engine::Ref<ItemPreviewView> m_detailPanel;
  engine::Ref<TriggerListView> m_topKindPopup;
  engine::Ref<LineupListView> m_lineupPanel;
  engine::Ref<DualMenuView> m_infoView;

  std::vector<engine::Ref<engine::ui::Image>> m_lineupIcons;
  std::vector<engine::Ref<engine::Animator>> m_lineupIconAnimators;
  std::shared_ptr<InteractionRegistry> m_registry;
  std::unique_ptr<ObservableFlag> m_readyFlag;
  bool m_interactive = false;
  std::unique_ptr<LineupIconPool> m_iconPool;
  std::unique_ptr<RollingCounter> m_chainCounter;
  std::unique_ptr<RollingCounter> m_totalCounter;
  SequenceHandle m_chainSequence;
  std::vector<int> m_loggedRows;
  engine::CancellationTokenSource m_lifetime;
};

}  // namespace game
