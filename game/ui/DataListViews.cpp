/*
 * Implements three list views that differ in what surrounds the list. The lineup view turns its
 * current index into a saved object row; the preview view takes such a row and brings card, viewer
 * and marker in line with it. In all three, opening ends up calling SetJustOpened, but the
 * frame-delay view does so one frame later.
 */
#include "game/ui/DataListViews.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/task/Waits.h"
#include "game/masterdata/MasterDataStore.h"
#include "game/presentation/AnimatorTriggerHelper.h"
#include "game/services/save/SaveManager.h"
#include "game/ui/DisplayObjectViewer.h"
#include "game/ui/MenuViewExtensions.h"

namespace game {

void LineupListView::Reflect(engine::Reflector& r) {
  MenuListView::Reflect(r);
  r.Field("m_animator", m_animator);
  r.Field("m_closeButton", m_closeButton);
  r.Field("m_submittedEntry", m_submittedEntry);
}

// The success flag of TryGetLineupEntry is dropped and the value it leaves is returned. A result
// of 0 can mean an empty view or object row 0, so callers that care must check IsEmpty themselves.
int LineupListView::CurrentLineupEntry() const {
  if (IsEmpty()) return 0;
  int value = 0;
  SaveManager::Instance().TryGetLineupEntry(CurrentIndex(), value);
  return value;
}

engine::Task<> LineupListView::PlayAsync(bool open, engine::CancellationToken token) {
  (void)token;
  if (engine::Animator* animator = m_animator.Get()) AnimatorTriggerHelper::SetTrigger(*animator, open);
  if (open) {
    List()->Show();
    SetJustOpened();
    MenuViewExtensions::Select(this, List()->CurrentIndex());
  } else {
    List()->Close();
  }
  co_return;
}

void ItemPreviewView::Reflect(engine::Reflector& r) {
  MenuListView::Reflect(r);
  r.Field("m_animator", m_animator);
  r.Field("m_card", m_card);
  r.Field("m_viewer", m_viewer);
  r.Field("m_marker", m_marker);
  r.Field("m_button", m_button);
}

void ItemPreviewView::SetViewer(DisplayObjectViewer* viewer) { m_viewer = engine::Ref<DisplayObjectViewer>(viewer); }

// Card, viewer and marker are each optional; a missing one is skipped and the others are still
// updated. The row check comes first, so a bad index leaves all three alone.
void ItemPreviewView::ShowItem(int rowIndex, const engine::Vector3& position) {
  const ObjectMasterTable& table = MasterDataStore::ObjectTable();
  if (rowIndex < 0 || rowIndex >= table.Count()) {
    engine::Log::Error("ItemPreviewView: no object row at index " + std::to_string(rowIndex) + "; nothing is shown");
    return;
  }
  ItemDataBinding* card = m_card.Get();
  if (card) card->GetGameObject()->SetActive(true);
  DisplayObjectViewer* viewer = m_viewer.Get();
  if (viewer) {
    viewer->ClearSelection();
    viewer->GetOrSpawn(rowIndex);
  }
  if (card) {
    card->SetCategoryKey(table.Rows()[static_cast<size_t>(rowIndex)]->group());
    card->SetId(rowIndex);
    // The card becomes the selection last, when it already carries the new category key and id and
    // the viewer has been asked for the row's object.
    if (viewer) viewer->SetSelection(card);
  }
  if (engine::Transform* marker = m_marker.Get()) marker->SetPosition(position);
}

void ItemPreviewView::AddClickHandler(MenuItem::Listener handler) {
  engine::ui::Button* button = m_button.Get();
  if (!button) return;
  const engine::Ref<ItemPreviewView> self(this);
  // The current item is read at the time of the click, not when the handler is added. The Ref
  // makes a click after the view's destruction do nothing. Each call adds a further listener, so
  // handlers add up.
  button->OnClick().AddListener([self, handler] {
    if (ItemPreviewView* view = self.Get(); view && handler) handler(view->CurrentItem());
  });
}

engine::Task<> ItemPreviewView::PlayAsync(bool open, engine::CancellationToken token) {
  (void)token;
  if (open) {
    if (engine::Animator* animator = m_animator.Get()) AnimatorTriggerHelper::SetTrigger(*animator, true);
    SetJustOpened();
  } else {
    // The card is hidden at once, before the hide trigger fires, so it takes no part in a closing
    // animation.
    if (ItemDataBinding* card = m_card.Get()) card->GetGameObject()->SetActive(false);
    if (engine::Animator* animator = m_animator.Get()) AnimatorTriggerHelper::SetTrigger(*animator, false);
  }
  co_return;
}

engine::Task<> FrameDelayListView::PlayAsync(bool open, engine::CancellationToken token) {
  const engine::Ref<FrameDelayListView> self(this);
  co_await engine::NextFrame(engine::PlayerLoopTiming::Update, token);
  // The view can be destroyed during the wait, so it is reached through the Ref afterwards.
  // Closing waits the same frame but changes nothing.
  if (FrameDelayListView* view = self.Get(); view && open) view->SetJustOpened();
}

}  // namespace game
