#pragma once
// What the states of the result sequence share: the release of a state's view and input sequence
// on every way out of its run, and the entry lookup of a loaded menu view. Every state places its
// view under the screen anchor (ScreenAnchor), as the front end's states do.

#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"
#include "game/framework/SequenceHandle.h"
#include "game/flow/ScreenAnchor.h"
#include "game/modes/ModeTargets.h"
#include "game/ui/ButtonMenuItem.h"
#include "game/ui/MenuListController.h"
#include "game/ui/ScreenViewExtensions.h"

namespace game {

// Kills its sequence and releases its view when it goes out of scope (the run's end, normal or not).
template <class TView>
struct ViewRunGuard {
  LoadedView<TView> view;
  SequenceHandle sequence;

  explicit ViewRunGuard(LoadedView<TView> loaded) : view(std::move(loaded)) {}
  ViewRunGuard(const ViewRunGuard&) = delete;
  ViewRunGuard& operator=(const ViewRunGuard&) = delete;
  ~ViewRunGuard() {
    sequence.Dispose();
    view.ReleaseView();
  }
  // The view; NullReferenceException when the prefab has no component of the view's class.
  TView& Get() const {
    if (!view.View) throw engine::NullReferenceException("The loaded view has no component of the view's class");
    return *view.View.Get();
  }
};

// The button entry at index of the view's menu list; NullReferenceException without a list,
// ArgumentOutOfRangeException outside it, InvalidCastException for an entry that is no button.
inline ButtonMenuItem& ButtonEntry(MenuListController* list, int index) {
  if (!list) throw engine::NullReferenceException("The view has no menu list");
  auto* button = dynamic_cast<ButtonMenuItem*>(&list->At(index));
  if (!button) throw engine::InvalidCastException("The menu entry is not a button entry");
  return *button;
}

}  // namespace game
