#pragma once
// ISelectionView: the unlock selection screen's view as the screen drives it. Besides this it is a
// menu view (IMenuView) of three entries (0 show the choice, 1 accept, 2 decline) and an animated
// view (IAnimatedView).
//   FillFor: fills the view for an achievement (its reward object and its condition).
//   ShowChoiceAsync: shows the choice part for a lineup position; when done, IsChoiceShown turns
//   true (and stays true for the life of the view).
// DataInfoPanel is the shipped selection view.

#include <string>

#include "engine/task/Task.h"

namespace game {

class ISelectionView {
 public:
  virtual ~ISelectionView() = default;
  virtual void FillFor(const std::string& achievementId) = 0;
  virtual engine::Task<> ShowChoiceAsync(int position) = 0;
  virtual bool IsChoiceShown() const = 0;
};

}  // namespace game
