#pragma once
// ITweenPanel: the scene panel under which the flow states receive TweenPanel.

namespace game {

class ITweenPanel {
 public:
  virtual ~ITweenPanel() = default;
};

}  // namespace game
