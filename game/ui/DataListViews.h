#pragma once
// Three list views of the in-session user interface and the item screens.
//   LineupListView: the lineup of object kinds. CurrentLineupEntry is the saved lineup entry (an
//     object row index) at the list's current index, 2147483647 (NoEntry) past the saved lineup, 0 on
//     an empty view. Opening fires the show trigger, shows the list and selects its current entry
//     again at once; closing fires the hide trigger and closes the list. CloseButton is clicked to
//     leave the panel; SubmittedEntry is the entry last submitted (the preview stands next to it).
//   ItemPreviewView: one object next to its lineup entry: ShowItem shows the card, the object in the
//     display viewer and moves the marker. Opening does not show its list; closing hides the card.
//   FrameDelayListView: opening and closing wait one frame; nothing else.

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Button.h"
#include "game/ui/DisplayObjectViewer.h"
#include "game/ui/ItemDataBinding.h"
#include "game/ui/MenuListView.h"

namespace game {


class LineupListView final : public MenuListView {
 public:
  ENGINE_TYPE_NAME(LineupListView)
  void Reflect(engine::Reflector& r) override;

  int CurrentLineupEntry() const;
  engine::Task<> PlayAsync(bool open, engine::CancellationToken token) override;

  engine::ui::Button* CloseButton() const { return m_closeButton.Get(); }
  void SetCloseButton(engine::ui::Button* button) { m_closeButton = engine::Ref<engine::ui::Button>(button); }
  MenuItem* SubmittedEntry() const { return m_submittedEntry.Get(); }
  void SetSubmittedEntry(MenuItem* entry) { m_submittedEntry = engine::Ref<MenuItem>(entry); }
  void SetAnimator(engine::Animator* animator) { m_animator = engine::Ref<engine::Animator>(animator); }

 private:
  engine::Ref<engine::Animator> m_animator;
  engine::Ref<engine::ui::Button> m_closeButton;
  engine::Ref<MenuItem> m_submittedEntry;
};

class ItemPreviewView final : public MenuListView {
 public:
  ENGINE_TYPE_NAME(ItemPreviewView)
  void Reflect(engine::Reflector& r) override;

  // Shows the object of that row on the card and in the viewer and moves the marker to position. A
  // row index outside the object table (from saved data) logs an error and changes nothing.
  void ShowItem(int rowIndex, const engine::Vector3& position);
  // A click on the view's button calls handler with the view's current item.
  void AddClickHandler(MenuItem::Listener handler);
  engine::Task<> PlayAsync(bool open, engine::CancellationToken token) override;

  ItemDataBinding* Card() const { return m_card.Get(); }
  void SetCard(ItemDataBinding* card) { m_card = engine::Ref<ItemDataBinding>(card); }
  void SetViewer(DisplayObjectViewer* viewer);
  void SetMarker(engine::Transform* marker) { m_marker = engine::Ref<engine::Transform>(marker); }
  void SetButton(engine::ui::Button* button) { m_button = engine::Ref<engine::ui::Button>(button); }
  void SetAnimator(engine::Animator* animator) { m_animator = engine::Ref<engine::Animator>(animator); }

 private:
  engine::Ref<engine::Animator> m_animator;
  engine::Ref<ItemDataBinding> m_card;
  engine::Ref<DisplayObjectViewer> m_viewer;
  engine::Ref<engine::Transform> m_marker;
  engine::Ref<engine::ui::Button> m_button;
};

class FrameDelayListView final : public MenuListView {
 public:
  ENGINE_TYPE_NAME(FrameDelayListView)
  engine::Task<> PlayAsync(bool open, engine::CancellationToken token) override;
};

}  // namespace game
