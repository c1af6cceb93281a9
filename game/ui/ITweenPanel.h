#pragma once
// ITweenPanel: the fade panel as the flow states use it. ShowImmediate and HideImmediate switch it at
// once; SetColor sets the fade colour (its alpha comes from the fade); ShowAsync and HideAsync fade
// in and out, and with argument 1 do nothing when the panel already is in that state.

#include "engine/core/Color.h"
#include "engine/task/Task.h"

namespace game {

class ITweenPanel {
 public:
  virtual ~ITweenPanel() = default;
  virtual void ShowImmediate() = 0;
  virtual void HideImmediate() = 0;
  virtual void SetColor(const engine::Color& color) = 0;
  virtual engine::Task<> ShowAsync(int mode) = 0;
  virtual engine::Task<> HideAsync(int mode) = 0;
};

}  // namespace game
