/*
 * Builds menu entries from descriptions and navigates over the active ones. m_made keeps the
 * entries in the order of creation, m_activeItems in the order of activation, and m_entries finds
 * the description of an entry. Activity reaches Observe from two sides: a per-entry watcher set up
 * in Rebuild, and RefreshVisibility directly. Moves go through SelectActive, which translates a
 * place among the active entries into an index of the underlying list; the entry's select callback
 * then writes m_position, from which the next move starts.
 */
#include "game/ui/SpawnedListView.h"

#include <algorithm>

#include "engine/core/Instantiate.h"
#include "engine/core/Object.h"
#include "engine/core/Reflector.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Sources.h"
#include "engine/task/Waits.h"
#include "engine/ui/Text.h"
#include "game/presentation/AnimatorTriggerHelper.h"
#include "game/ui/MenuItemBuilder.h"
#include "game/ui/MenuViewExtensions.h"

namespace game {

void SpawnedListView::Reflect(engine::Reflector& r) {
  MenuListView::Reflect(r);
  r.Field("m_animator", m_animator);
  r.Field("m_itemPrefab", m_itemPrefab);
  r.Field("m_container", m_container);
}

void SpawnedListView::OnDestroy() {
  MenuListView::OnDestroy();
  m_activeItems.clear();
  m_made.clear();
  m_entries.clear();
}

// Entries whose object has been destroyed are skipped, so the result can be shorter than m_made.
std::vector<ButtonMenuItem*> SpawnedListView::Items() const {
  std::vector<ButtonMenuItem*> items;
  for (const auto& item : m_made)
    if (item) items.push_back(item.Get());
  return items;
}

int SpawnedListView::ActivePlace(const ButtonMenuItem* item) const {
  for (size_t i = 0; i < m_activeItems.size(); ++i)
    if (m_activeItems[i].Get() == item) return static_cast<int>(i);
  return -1;
}

// Repeated reports are harmless: after RefreshVisibility has reported a change, the watcher can
// report the same one later without adding the entry twice or removing another.
void SpawnedListView::Observe(ButtonMenuItem* item, bool active) {
  const int place = ActivePlace(item);
  if (active && place < 0) m_activeItems.emplace_back(item);
  if (!active && place >= 0) m_activeItems.erase(m_activeItems.begin() + place);
}

void SpawnedListView::Rebuild(const std::vector<SpawnedListEntry>& entries) {
  if (engine::Transform* container = m_container.Get()) {
    // Counts down so that the remaining indexes stay valid should a child leave the container
    // during the loop. Each child is deactivated first, so it is hidden whenever the destruction
    // takes effect.
    for (int i = container->ChildCount() - 1; i >= 0; --i) {
      engine::GameObject* child = container->GetChild(i)->GetGameObject();
      child->SetActive(false);
      engine::Object::Destroy(child);
    }
  }
  List()->ClearItems();
  m_activeItems.clear();
  m_entries.clear();
  m_made.clear();
  // The callbacks hold this reference rather than the bare pointer and do nothing once the view is
  // gone.
  const engine::Ref<SpawnedListView> self(this);
  for (const SpawnedListEntry& entry : entries) {
    engine::GameObject* go = engine::Instantiate(m_itemPrefab.Get(), m_container.Get(), false);
    auto* item = go->GetComponentInChildren<ButtonMenuItem>(true);
    if (auto* text = go->GetComponentInChildren<engine::ui::Text>(true)) text->SetText(entry.Label);
    MenuItemBuilder<ButtonMenuItem*>::Begin(*item, item)
        .OnSelect([self](ButtonMenuItem* selected) {
          if (SpawnedListView* view = self.Get()) view->m_position = view->ActivePlace(selected);
        })
        .OnSubmit([submit = entry.OnSubmit](ButtonMenuItem* submitted) {
          if (submit) submit(submitted);
        });
    AddRowItem(item);
    m_entries.emplace(item, entry);
    m_made.emplace_back(item);
    const engine::Ref<engine::GameObject> watched(go);
    // The subscription is tied to the entry's own game object, so it ends together with that
    // entry.
    engine::rx::AddTo(engine::rx::ObserveEveryValueChanged<bool>(go, [watched] { return watched && watched->ActiveSelf(); })
                          .Subscribe([self, item](const bool& active) {
                            if (SpawnedListView* view = self.Get()) view->Observe(item, active);
                          }),
                      go);
  }
}

void SpawnedListView::RefreshVisibility() {
  for (const auto& ref : m_made) {
    ButtonMenuItem* item = ref.Get();
    if (!item) continue;
    const auto found = m_entries.find(item);
    // An entry without a description or without a rule counts as hidden.
    const bool visible = found != m_entries.end() && found->second.IsVisible && found->second.IsVisible();
    item->GetGameObject()->SetActive(visible);
    // Follow at once, so that an opening never selects an entry it has just hidden.
    Observe(item, visible);
  }
}

void SpawnedListView::SelectActive(int place) {
  const int count = static_cast<int>(m_activeItems.size());
  // A position can be out of date after entries were hidden: at position 4 with two active entries
  // left, a move back asks for place 3 and gets 1. At least one entry must be active, which the
  // callers check, because with none the upper bound would be -1, below the lower bound, and
  // std::clamp does not allow that.
  place = std::clamp(place, 0, count - 1);
  MenuViewExtensions::Select(this, List()->IndexOf(m_activeItems[static_cast<size_t>(place)].Get()));
}

engine::Task<> SpawnedListView::PlayAsync(bool open, engine::CancellationToken token) {
  if (!open) {
    if (engine::Animator* animator = m_animator.Get()) AnimatorTriggerHelper::SetTrigger(*animator, false);
    List()->Close();
    co_return;
  }
  SetJustOpened();
  if (engine::Animator* animator = m_animator.Get()) AnimatorTriggerHelper::SetTrigger(*animator, true);
  const engine::Ref<SpawnedListView> self(this);
  co_await engine::NextFrame(engine::PlayerLoopTiming::Update, token);
  // The view may have been destroyed during the wait, so the code after it goes through the
  // reference instead of the implicit this.
  SpawnedListView* view = self.Get();
  if (!view) co_return;
  view->List()->Show();
  view->RefreshVisibility();
  if (view->m_activeItems.empty()) {
    // The list is already shown at this point, so the closing path has to run to fire the hide
    // trigger and close it again.
    co_await view->PlayAsync(false, token);
    co_return;
  }
  view->m_position = 0;
  view->SelectActive(0);
}

void SpawnedListView::MoveNext(MenuCommandSender& sender, const EndHandler& atEnd) {
  (void)sender;
  if (IsEmpty() || m_activeItems.empty()) return;
  // Position -1 passes this test too, so a move forward then selects the first active entry, while
  // MovePrevious calls atEnd.
  if (m_position + 1 < static_cast<int>(m_activeItems.size())) {
    SelectActive(m_position + 1);
  } else {
    atEnd();
  }
}

void SpawnedListView::MovePrevious(MenuCommandSender& sender, const EndHandler& atEnd) {
  (void)sender;
  if (IsEmpty() || m_activeItems.empty()) return;
  if (m_position > 0) {
    SelectActive(m_position - 1);
  } else {
    atEnd();
  }
}

bool SpawnedListView::SelectCell(int row, int column) {
  // The row passes unchanged. With five entries column 9 becomes 4; an empty list gives column 0.
  return MenuListView::SelectCell(row, std::clamp(column, 0, std::max(0, List()->Count() - 1)));
}

}  // namespace game
