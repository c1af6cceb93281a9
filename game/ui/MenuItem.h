#pragma once
// MenuItem: one entry of a menu list. The menu list controller calls these operations as it carries
// out view commands; entry types override them.

#include "engine/core/MonoBehaviour.h"

namespace game {

class MenuItem : public engine::MonoBehaviour {
 public:
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
  virtual void OnSubmit() {}
  virtual void OnChangeValue(int x, int y) { (void)x, (void)y; }
  virtual void ResetVisual() {}
};

}  // namespace game
