/*
 * Draws the in-session overlay from small value objects: each SetValue overload turns one kind of
 * value into text, animator triggers or icons. Two rolling counters made in Start count the total
 * and the chain up to their targets and drop at once to lower ones. Start also collects the lineup
 * icons, whose index is the position that the pulse, fly and refresh values address. Flying icons
 * are rented from a pool and returned by a timer. The pool's preload and the held-icon waits run
 * under a lifetime token, which OnDestroy cancels before it frees the counters, the pool and the
 * registry.
 */
#include "game/ui/SessionHud.h"

#include <algorithm>
#include <functional>
#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Sources.h"
#include "engine/task/Waits.h"
#include "game/framework/Sequencer.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/ObjectAssetCache.h"
#include "game/presentation/AnimatorTriggerHelper.h"
#include "game/services/save/SaveManager.h"
#include "game/ui/InteractionRegistry.h"

namespace game {

// [SECTION] RollingCounter

RollingCounter::RollingCounter(engine::ui::Text* text, float duration, bool altFormat, SessionHud* owner)
    : m_text(text), m_duration(duration), m_altFormat(altFormat), m_owner(owner) {
  Redraw();
}

// The running sequence calls back with a raw pointer to this counter, so it must end before the
// counter does.
RollingCounter::~RollingCounter() { m_sequence.KillAndClear(); }

// A lower value is shown at once and stops any count in progress; an equal or higher one is
// reached over the duration through OnProgress.
void RollingCounter::Set(int value) {
  m_target = value;
  if (value < m_shown) {
    m_sequence.KillAndClear();
    m_shown = value;
    Redraw();
    return;
  }
  m_sequence = Sequencer::Start(m_sequence, m_owner).AppendWait<RollingCounter>(this, m_duration, &RollingCounter::OnProgress);
}

// Each step starts from the number now shown, not from where the count began, so the count slows
// toward its end. From 0 to 100, t = 0.5 shows 50, t = 0.75 then shows 87 (87.5 cut down), and t =
// 1 lands exactly on 100.
void RollingCounter::OnProgress(RollingCounter* self, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Worked in double because a float cannot hold every integer above 16777216.
  const double next = static_cast<double>(self->m_target - self->m_shown) * t + self->m_shown;
  self->m_shown = static_cast<int>(next);
  self->Redraw();
}

void RollingCounter::Redraw() {
  engine::ui::Text* text = m_text.Get();
  if (!text) return;
  // Only the drawn number is limited; m_shown keeps the real value, which Set compares against.
  const int shown = std::clamp(m_shown, 0, MaxShown);
  text->SetText(m_altFormat ? SessionHud::ChainFormat : SessionHud::PlainFormat, static_cast<float>(shown));
}

// [SECTION] LineupIconPool

PositionBlendEffect* LineupIconPool::CreateInstance() { return engine::Instantiate(m_prefab.Get()); }

void LineupIconPool::OnBeforeReturn(PositionBlendEffect* instance) {
  ComponentPool::OnBeforeReturn(instance);
  instance->GetTransform()->SetParent(m_parent.Get(), true);
}

// [SECTION] SessionHud

SessionHud::SessionHud() : m_readyFlag(std::make_unique<ObservableFlag>()) {}

SessionHud::~SessionHud() { m_chainSequence.KillAndClear(); }

void SessionHud::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_infoViewParent", m_infoViewParent);
  r.Field("m_hudAnimator", m_hudAnimator);
  r.Field("m_chainPopup", m_chainPopup);
  r.Field("m_bonusAnimatorA", m_bonusAnimatorA);
  r.Field("m_bonusAnimatorB", m_bonusAnimatorB);
  r.Field("m_totalText", m_totalText);
  r.Field("m_chainText", m_chainText);
  r.Field("m_numberText", m_numberText);
  r.Field("m_bonusCountText", m_bonusCountText);
  r.Field("m_bonusFactorText", m_bonusFactorText);
  r.Field("m_chainCountDuration", ChainCountDuration);
  r.Field("m_totalCountDuration", TotalCountDuration);
  r.Field("m_lineupIconsRoot", m_lineupIconsRoot);
  r.Field("m_iconPrefab", m_iconPrefab);
  r.Field("m_iconPoolRoot", m_iconPoolRoot);
  r.Field("m_menuList", m_menuList);
  r.Field("m_topKindAnimator", m_topKindAnimator);
  r.Field("m_topKindImage", m_topKindImage);
  r.Field("m_menuButton", m_menuButton);
  r.Field("m_pauseMenu", m_pauseMenu);
  r.Field("m_volumePanel", m_volumePanel);
  r.Field("m_playTarget", m_playTarget);
  r.Field("m_detailPanel", m_detailPanel);
  r.Field("m_topKindPopup", m_topKindPopup);
  r.Field("m_lineupPanel", m_lineupPanel);
  r.Field("m_infoView", m_infoView);
}

void SessionHud::Start() {
  // The counters copy their duration here, so a later change to the duration fields does not reach
  // them.
  m_totalCounter = std::make_unique<RollingCounter>(m_totalText.Get(), TotalCountDuration, false, this);
  m_chainCounter = std::make_unique<RollingCounter>(m_chainText.Get(), ChainCountDuration, true, this);

  m_lineupIcons.clear();
  m_lineupIconAnimators.clear();
  if (engine::GameObject* root = m_lineupIconsRoot.Get()) {
    for (engine::ui::Image* image : root->GetComponentsInChildren<engine::ui::Image>(false)) {
      m_lineupIcons.emplace_back(image);
      // Filled in step with m_lineupIcons, one entry per image, so that one index addresses both
      // lists.
      m_lineupIconAnimators.emplace_back(image->GetGameObject()->GetComponent<engine::Animator>());
    }
  }

  // Without the prefab or the pool root there is no pool, and a LineupFlyValue then throws.
  if (m_iconPrefab && m_iconPoolRoot) {
    m_iconPool = std::make_unique<LineupIconPool>(m_iconPoolRoot->GetTransform(), m_iconPrefab.Get());
    m_iconPool->PreloadAsync(10, 1, m_lifetime.Token()).Forget();
  }
}

void SessionHud::OnDestroy() {
  // Cancelled first, so that the preload and the held-icon waits are told to stop before the pool
  // and the registry they use are let go.
  m_lifetime.Cancel();
  m_chainSequence.KillAndClear();
  m_chainCounter.reset();
  m_totalCounter.reset();
  m_iconPool.reset();
  // The registry's records hold the in-session handlers, which hold this HUD: let go of it here.
  m_registry.reset();
  MonoBehaviour::OnDestroy();
}

// Shared by command kinds 3 and 4. The hide trigger is sent only to a popup that is enabled and
// active, but the total is passed on either way.
void SessionHud::EndChain(int total) {
  m_chainSequence.KillAndClear();
  if (engine::Animator* popup = m_chainPopup.Get(); popup && popup->IsEnabled() && popup->GetGameObject()->ActiveInHierarchy()) {
    AnimatorTriggerHelper::SetTrigger(*popup, false);
  }
  if (m_totalCounter) m_totalCounter->Set(total);
}

// Each kind from 0 to 4 goes on to set the chain counter after the switch; kind 0 does nothing
// else. Any other kind throws before the counter is touched.
void SessionHud::SetValue(const HudCommand& command) {
  switch (command.Kind) {
    case 0:
      break;
    case 1:
      AnimatorTriggerHelper::SetTrigger(*m_chainPopup, true);
      // Drops the old count at once, so a new chain counts from zero: with 12 still shown and a
      // ChainValue of 15, the number runs from 0 to 15 and not from 12.
      if (m_chainCounter) m_chainCounter->Set(0);
      break;
    case 2:
      m_bonusCountText->SetText(PlainFormat, static_cast<float>(command.Count));
      m_bonusFactorText->SetText(fmt::format("{}{}", FactorPrefix, command.Factor));
      AnimatorTriggerHelper::SetTrigger(*m_bonusAnimatorA, true);
      AnimatorTriggerHelper::SetTrigger(*m_bonusAnimatorB, true);
      break;
    case 3:
      EndChain(command.Total);
      break;
    case 4:
      AnimatorTriggerHelper::SetTrigger(*m_bonusAnimatorA, false);
      // Kind 4 is kind 3 with the two bonus animators closed first.
      AnimatorTriggerHelper::SetTrigger(*m_bonusAnimatorB, false);
      EndChain(command.Total);
      break;
    default:
      throw engine::ArgumentOutOfRangeException(fmt::format("HudCommand kind {} is not 0 to 4 (Parameter 'Kind')", command.Kind));
  }
  if (m_chainCounter) m_chainCounter->Set(command.ChainValue);
}

void SessionHud::SetValue(const HudNumberValue& value) {
  m_numberText->SetText(PlainFormat, static_cast<float>(std::clamp(value.Value, 0, RollingCounter::MaxShown)));
}

void SessionHud::SetValue(const HudChainResetValue& value) {
  // Only 0 has an effect; any other value leaves the total as it is.
  if (value.Value == 0 && m_totalCounter) m_totalCounter->Set(0);
}

namespace {
void CheckPosition(int position, size_t count) {
  // The sign is tested before the cast, since a negative position would turn into a huge size_t.
  if (position < 0 || static_cast<size_t>(position) >= count) {
    throw engine::ArgumentOutOfRangeException(
        fmt::format("Lineup position {} is outside the {} lineup icons (Parameter 'index')", position, count));
  }
}
}  // namespace

void SessionHud::SetValue(const LineupPulseValue& value) {
  CheckPosition(value.Position, m_lineupIconAnimators.size());
  m_lineupIconAnimators[static_cast<size_t>(value.Position)]->SetTrigger(IconPulseTrigger);
}

void SessionHud::SetValue(const LineupFlyValue& value) {
  CheckPosition(value.Position, m_lineupIcons.size());
  if (!m_iconPool) throw engine::NullReferenceException("SessionHud: no icon pool (icon prefab or pool root missing)");
  engine::Transform* iconParent = m_lineupIcons[static_cast<size_t>(value.Position)]->GetTransform()->Parent();
  PositionBlendEffect* icon = m_iconPool->Rent();
  engine::Transform* t = icon->GetTransform();
  // The icon flies to the place of the lineup icon's parent, or to the origin when there is none.
  icon->SetTargetPosition(iconParent ? iconParent->Position() : engine::Vector3());
  engine::Transform* prefab = m_iconPrefab->GetTransform();
  // A rented icon may still have the place and scale of its last flight, so both are taken from
  // the prefab again before it is parented.
  t->SetPosition(prefab->Position());
  t->SetLocalScale(prefab->LocalScale());
  t->SetParent(m_iconPoolRoot->GetTransform(), true);
  // The callback holds a Ref and not a raw pointer, so it can tell when the icon is gone by the
  // time the timer fires; it also tests the pool, which OnDestroy frees.
  engine::Ref<PositionBlendEffect> kept(icon);
  engine::rx::AddTo(engine::rx::Timer(FlyingIconSeconds).Subscribe([this, kept](const long&) {
    if (kept && m_iconPool) m_iconPool->Return(kept.Get());
  }),
                    this);
}

// Gives null when the row has no usable icon, and callers then keep the picture they have. The
// checks run in order: master data loaded, row inside the table, then a preloaded asset with a
// sprite under the row's ID.
engine::Sprite* SessionHud::IconOf(int row) {
  const auto logOnce = [this, row](const std::string& why) {
    // Remembered by row alone, so a row that fails again for a different reason is not logged a
    // second time.
    if (std::find(m_loggedRows.begin(), m_loggedRows.end(), row) != m_loggedRows.end()) return;
    m_loggedRows.push_back(row);
    engine::Log::Warning(fmt::format("SessionHud: object row {} {}; its icon is left as it was", row, why));
  };
  if (!MasterDataStore::IsLoaded()) {
    logOnce("cannot be looked up (no master data)");
    return nullptr;
  }
  const ObjectMasterTable& table = MasterDataStore::ObjectTable();
  if (row < 0 || row >= table.Count()) {
    logOnce(fmt::format("is outside the object table ({} rows)", table.Count()));
    return nullptr;
  }
  const ObjectMaster& master = table.All()[row];
  const auto& assets = ObjectAssetCache::Instance().Assets();
  const auto found = assets.find(master.ID().View());
  if (found == assets.end() || !found->second.Sprite()) {
    logOnce("has no preloaded icon");
    return nullptr;
  }
  return found->second.Sprite();
}

// The icon's index is also the lineup position asked of the save data; a position with no entry
// keeps its current picture.
void SessionHud::SetValue(const LineupRefreshValue&) {
  for (size_t i = 0; i < m_lineupIcons.size(); ++i) {
    int row = 0;
    if (!SaveManager::Instance().TryGetLineupEntry(static_cast<int>(i), row)) continue;
    if (engine::Sprite* sprite = IconOf(row)) m_lineupIcons[i]->SetSprite(sprite);
  }
}

void SessionHud::SetValue(const TopKindNotice& notice) { ShowHeldObjectIconAsync(notice).Forget(); }

namespace {
// Made outside the coroutine (a lambda made inside one must not capture its locals).
std::function<bool()> PlayTargetCurrent(const SessionHud* hud) {
  return [hud] { return hud->IsPlayTargetCurrent(); };
}
}  // namespace

// Takes the notice by value because the caller does not wait, and its reference may be gone once
// the first wait suspends. The popup is focused only after the play target has become current and
// one more frame has passed.
engine::Task<> SessionHud::ShowHeldObjectIconAsync(TopKindNotice notice) {
  // The HUD's destruction cancels the lifetime token, which ends both waits before they test again.
  const engine::CancellationToken lifetime = m_lifetime.Token();
  co_await engine::WaitUntil(PlayTargetCurrent(this), engine::PlayerLoopTiming::Update, lifetime);
  co_await engine::DelayFrame(1, engine::PlayerLoopTiming::Update, lifetime);
  // Not awaited, so the icon below is set without waiting for the focus to finish.
  if (m_registry) m_registry->FocusAsync<MenuListView>(m_topKindPopup.Get()).Forget();
  if (engine::Sprite* sprite = IconOf(notice.ObjectIndex)) m_topKindImage->SetSprite(sprite);
}

void SessionHud::Execute(const ViewCommand& command) { m_menuList->Execute(command); }

engine::Task<> SessionHud::PlayAsync(bool open, engine::CancellationToken token) {
  co_await AnimatorTriggerHelper::SetTriggerAndWaitAsync(*m_hudAnimator, open, token);
  // Changed only once the animation has ended: while closing, the HUD still counts as interactive,
  // and a wait that throws leaves the flag as it was.
  m_interactive = open;
}

bool SessionHud::IsTargetHeld() const { return m_registry && m_registry->IsCurrent(m_topKindPopup.Get()); }

// False when there is no registry, so the wait in ShowHeldObjectIconAsync goes on until one is set
// and the play target is current in it.
bool SessionHud::IsPlayTargetCurrent() const { return m_registry && m_registry->IsCurrent(m_playTarget.Get()); }

void SessionHud::SetMenuButtonHandler(MenuItem::Listener handler) { m_menuButton->ReplaceListener(std::move(handler)); }

}  // namespace game
