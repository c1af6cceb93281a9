/*
 * Implements a panel describing one achievement with its reward, and a menu panel with an entry
 * that passes its submit on to another item. For the first, SetData fills the texts and icon from
 * the master tables, ShowAsync writes the page number and marks the panel ready a frame later, and
 * PlayAsync switches the root on or off. The second wires its relay and opens its menu in Start,
 * and its PlayAsync waits for the animation before it touches the menu. Commands in both go to the
 * menu, and a missing menu throws.
 */
#include "game/ui/DataPanels.h"

#include <array>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/localization/StringFormatter.h"
#include "engine/task/Waits.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/masterdata/ObjectAssetCache.h"
#include "game/presentation/AnimatorTriggerHelper.h"
#include "game/ui/ItemDataBinding.h"
#include "game/ui/LocalizedLabel.h"
#include "game/ui/MenuItemBuilder.h"
#include "game/ui/MenuViewExtensions.h"

namespace game {
namespace {

std::string Lookup(std::string_view table, std::string_view entry) {
  return LocalizedLabel::Resolve(LocalizedStringRef{std::string(table), std::string(entry), {}});
}

// Lets the callers fill optional texts without testing each one.
void SetText(const engine::Ref<engine::ui::Text>& widget, std::string_view text) {
  if (widget) widget->SetText(text);
}

}  // namespace

void DataInfoPanel::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_root", m_root);
  r.Field("m_icon", m_icon);
  r.Field("m_categoryText", m_categoryText);
  r.Field("m_nameText", m_nameText);
  r.Field("m_conditionText", m_conditionText);
  r.Field("m_screenRefA", m_screenRefA);
  r.Field("m_screenRefB", m_screenRefB);
  r.Field("m_screenRefC", m_screenRefC);
  r.Field("m_animator", m_animator);
  r.Field("m_menu", m_menu);
  r.Field("m_pageText", m_pageText);
}

void DataInfoPanel::SetTexts(engine::ui::Text* category, engine::ui::Text* name, engine::ui::Text* condition,
                             engine::ui::Text* page) {
  m_categoryText = engine::Ref<engine::ui::Text>(category);
  m_nameText = engine::Ref<engine::ui::Text>(name);
  m_conditionText = engine::Ref<engine::ui::Text>(condition);
  m_pageText = engine::Ref<engine::ui::Text>(page);
}

// Both rows, the achievement and its reward object, are found before anything is written, so a bad
// id cannot leave the panel showing half of each of two achievements.
void DataInfoPanel::SetData(std::string_view achievementId) {
  const AchievementMaster* achievement = MasterDataStore::AchievementTable().FindById(achievementId);
  if (!achievement) {
    engine::Log::Error("DataInfoPanel: no achievement '" + std::string(achievementId) + "'; the panel is left as it was");
    return;
  }
  const ObjectMaster* reward = MasterDataStore::ObjectTable().FindById(achievement->RewardObjectId());
  if (!reward) {
    engine::Log::Error("DataInfoPanel: achievement '" + std::string(achievementId) + "' rewards object '" +
                       std::string(achievement->RewardObjectId().View()) + "', which the object table lacks");
    return;
  }
  // Category and name come from the reward object, the condition from the achievement. The
  // category entry is the group number as text: group 4 looks up entry "4".
  SetText(m_categoryText, Lookup(ItemDataBinding::CategoryTable, std::to_string(reward->group())));
  SetText(m_nameText, Lookup(ItemDataBinding::NameTable, reward->ID().View()));
  if (m_icon) {
    const auto& assets = ObjectAssetCache::Instance().Assets();
    const auto found = assets.find(reward->ID().View());
    // A missing icon does not end the method: the texts are still set, and the icon keeps its
    // earlier sprite.
    if (found == assets.end()) {
      engine::Log::Error("DataInfoPanel: object " + std::string(reward->ID().View()) + " has no cached assets; its icon is left as it was");
    } else {
      m_icon->SetSprite(found->second.Sprite());
    }
  }
  SetText(m_conditionText, Lookup(ItemDataBinding::ConditionTable, achievementId));
}

engine::Task<> DataInfoPanel::ShowAsync(int pageIndex) {
  if (m_pageText) {
    const std::string pattern = Lookup(PageTable, PageEntry);
    // pageIndex counts from 0 and the text from 1, so index 0 is shown as page 1.
    const std::array<engine::FormatArgument, 1> arguments{engine::FormatArgument(pageIndex + 1)};
    // The pattern comes from the localization table, so a malformed one is possible at run time.
    // It is then logged and shown unformatted, and the rest of the page change still happens.
    try {
      m_pageText->SetText(engine::StringFormatter::Format(pattern, arguments));
    } catch (const std::exception& error) {
      engine::Log::Error(std::string("DataInfoPanel: the page text does not format: ") + error.what());
      m_pageText->SetText(pattern);
    }
  }
  if (engine::Animator* animator = m_animator.Get()) animator->SetTrigger(PageTrigger);
  // An empty menu has no entry to select, hence the count check.
  if (MenuListController* menu = m_menu.Get(); menu && menu->Count() > 0) menu->Select(menu->CurrentIndex());
  // The wait takes no cancellation token, so the panel may be gone when it ends; the Ref is tested
  // before the ready flag is set.
  const engine::Ref<DataInfoPanel> self(this);
  co_await engine::NextFrame(engine::PlayerLoopTiming::Update);
  if (DataInfoPanel* panel = self.Get()) panel->m_ready = true;
}

engine::Task<> DataInfoPanel::PlayAsync(bool open, engine::CancellationToken token) {
  (void)token;
  // The shown state is recorded even when there is no root to switch.
  m_shown = open;
  if (m_root) m_root->GetGameObject()->SetActive(open);
  co_return;
}

void DataInfoPanel::Execute(const ViewCommand& command) {
  if (!m_menu) throw engine::NullReferenceException("DataInfoPanel: the menu is missing");
  m_menu->Execute(command);
}

void DataInfoPanel::Open() {
  if (!m_menu) throw engine::NullReferenceException("DataInfoPanel: the menu is missing");
  m_menu->Open();
}

void RelayMenuPanel::Reflect(engine::Reflector& r) {
  MonoBehaviour::Reflect(r);
  r.Field("m_menu", m_menu);
  r.Field("m_animator", m_animator);
  r.Field("m_refA", m_refA);
  r.Field("m_refB", m_refB);
  r.Field("m_refC", m_refC);
  r.Field("m_relayTarget", m_relayTarget);
  r.Field("m_relayEntry", m_relayEntry);
  r.Field("m_value", m_value);
}

void RelayMenuPanel::SetRelay(ButtonMenuItem* entry, MenuItem* target) {
  m_relayEntry = engine::Ref<ButtonMenuItem>(entry);
  m_relayTarget = engine::Ref<MenuItem>(target);
}

// The entry is read once here, so SetRelay has to name it before Start. The target is read at each
// submit, so a target set later takes effect, and without one the submit does nothing.
void RelayMenuPanel::Start() {
  if (ButtonMenuItem* entry = m_relayEntry.Get()) {
    MenuItemBuilder<RelayMenuPanel*>::Begin(*entry, this).OnSubmit([](RelayMenuPanel* panel) {
      if (MenuItem* target = panel->m_relayTarget.Get()) target->Submit();
    });
  }
  if (MenuListController* menu = m_menu.Get()) menu->Open();
}

void RelayMenuPanel::Execute(const ViewCommand& command) {
  if (!m_menu) throw engine::NullReferenceException("RelayMenuPanel: the menu is missing");
  m_menu->Execute(command);
}

engine::Task<> RelayMenuPanel::PlayAsync(bool open, engine::CancellationToken token) {
  const engine::Ref<RelayMenuPanel> self(this);
  // Without an animator there is no wait, and the menu is updated within the call.
  if (engine::Animator* animator = m_animator.Get()) co_await AnimatorTriggerHelper::SetTriggerAndWaitAsync(*animator, open, token);
  // The panel or its menu can disappear during the animation, so both are checked again before
  // use.
  RelayMenuPanel* panel = self.Get();
  if (!panel || !panel->m_menu) co_return;
  MenuListController* menu = panel->m_menu.Get();
  if (open) {
    // The list is shown before its current entry is selected; an empty list is shown without a
    // selection.
    menu->Show();
    if (menu->Count() > 0) MenuViewExtensions::Select(panel, menu->CurrentIndex());
  } else {
    // On closing, the menu is reset after the wait for the hide trigger, so its selection does not
    // jump while the panel is still animating.
    menu->Reset();
  }
}

}  // namespace game
