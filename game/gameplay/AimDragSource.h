#pragma once
// AimDragSource: the pointer drag that aims. While the right mouse button is held, every mouse move
// is a drag event of the aim state (input mode 1 from the press); the release ends the drag
// (ResetDrag: no locked axis, input mode 0).
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class ThrowPhaseController;

class AimDragSource final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(AimDragSource)
  void Reflect(engine::Reflector& r) override;

  engine::Ref<ThrowPhaseController> m_controller;

 protected:
  void Update() override;

 private:
  bool m_dragging = false;
};

}  // namespace game
