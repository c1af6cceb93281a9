#pragma once
// SpawnedListView: a list view whose entries are made at run time from entry descriptions (a
// label, a submit callback and a visibility rule), typically a small action menu of the item
// screens. Navigation runs over the entries that are active, in the order in which they became
// active: an entry hidden and shown again comes last.
//
// Opening fires the animator's show trigger, waits one frame, shows the list, applies every entry's
// visibility rule and selects the first active entry; with no active entry it closes again. Closing
// fires the hide trigger and closes the list. An empty view ignores next and previous.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/ui/ButtonMenuItem.h"
#include "game/ui/MenuListView.h"

namespace game {

// One entry to make: its label, what its submit runs (it receives the entry) and whether it shows.
struct SpawnedListEntry {
  std::string Label;
  std::function<void(ButtonMenuItem*)> OnSubmit;
  std::function<bool()> IsVisible;
  SpawnedListEntry() = default;
  SpawnedListEntry(std::string label, std::function<void(ButtonMenuItem*)> onSubmit, std::function<bool()> isVisible)
      : Label(std::move(label)), OnSubmit(std::move(onSubmit)), IsVisible(std::move(isVisible)) {}
};

class SpawnedListView : public MenuListView {
 public:
  ENGINE_TYPE_NAME(SpawnedListView)
  void Reflect(engine::Reflector& r) override;

  // Destroys the entries made before and makes one entry per description, in order, under the
  // container: the label in its first text, selecting it sets Position, submitting it runs OnSubmit.
  void Rebuild(const std::vector<SpawnedListEntry>& entries);
  // Sets each entry's game object active when its rule answers true, inactive otherwise; the
  // active entries follow at once.
  void RefreshVisibility();

  // The active entries, in the order in which they became active.
  const std::vector<engine::Ref<ButtonMenuItem>>& ActiveItems() const noexcept { return m_activeItems; }
  // The selected entry's place among the active entries (-1 when it is not among them).
  int Position() const noexcept { return m_position; }
  // The entries made by the last Rebuild, in order.
  std::vector<ButtonMenuItem*> Items() const;

  engine::Task<> PlayAsync(bool open, engine::CancellationToken token) override;
  void MoveNext(MenuCommandSender& sender, const EndHandler& atEnd) override;
  void MovePrevious(MenuCommandSender& sender, const EndHandler& atEnd) override;
  bool SelectCell(int row, int column) override;

  void SetAnimator(engine::Animator* animator) { m_animator = engine::Ref<engine::Animator>(animator); }
  void SetItemPrefab(engine::GameObject* prefab) { m_itemPrefab = engine::Ref<engine::GameObject>(prefab); }
  void SetContainer(engine::Transform* container) { m_container = engine::Ref<engine::Transform>(container); }

 protected:
  // Lets go of the entries (they hold this view in their callbacks).
  void OnDestroy() override;

 private:
  // Follows one entry's activity: active appends it (once), inactive removes it.
  void Observe(ButtonMenuItem* item, bool active);
  int ActivePlace(const ButtonMenuItem* item) const;
  void SelectActive(int place);

  engine::Ref<engine::Animator> m_animator;
  engine::Ref<engine::GameObject> m_itemPrefab;
  engine::Ref<engine::Transform> m_container;
  std::vector<engine::Ref<ButtonMenuItem>> m_activeItems;
  std::vector<engine::Ref<ButtonMenuItem>> m_made;
  std::unordered_map<const ButtonMenuItem*, SpawnedListEntry> m_entries;
  int m_position = 0;
};

}  // namespace game
