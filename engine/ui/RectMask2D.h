#pragma once
// RectMask2D: clips the graphics below it to its rectangle (by scissor), and pointer raycasts too:
// a point outside the mask reaches nothing below it. Graphics wholly outside are not drawn.

#include "engine/core/Behaviour.h"

namespace engine::ui {

class RectMask2D final : public Behaviour {
 public:
  std::string_view TypeName() const override { return "RectMask2D"; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine::ui
