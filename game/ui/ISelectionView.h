#pragma once
// ISelectionView: the unlock selection screen's view as the screen drives it. Besides this it is a
// menu view (IMenuView) of three entries (0 show the choice, 1 accept, 2 decline) and an animated
// view (IAnimatedView).
//   SetData: fills the view for an achievement (its reward object and its condition).
//   ShowAsync: shows the choice part for a lineup position; when done, IsReady turns true.
//   IsReady: the choice part has been shown (it stays true for the life of the view).

#include <string>

#include "engine/task/Task.h"

namespace game {

class ISelectionView {
 public:
  virtual ~ISelectionView() = default;
  virtual void SetData(const std::string& achievementId) = 0;
  virtual engine::Task<> ShowAsync(int position) = 0;
  virtual bool IsReady() const = 0;
};

}  // namespace game
