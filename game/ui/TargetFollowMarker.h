#pragma once
// TargetFollowMarker: keeps a marker (a highlight or cursor behaviour) on top of one item card and
// enables it only while it has a card to follow; a destroyed card disables it on the next frame.

#include "engine/core/Behaviour.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/ui/ItemDataBinding.h"

namespace game {

class TargetFollowMarker : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(TargetFollowMarker)
  void Reflect(engine::Reflector& r) override;

  // Stores the target; the marker is enabled exactly when a target is given.
  void SetTarget(ItemDataBinding* target);
  // A target is set and still exists.
  bool HasTarget() const { return static_cast<bool>(m_target); }
  ItemDataBinding* Target() const noexcept { return m_target.Get(); }
  engine::Behaviour* Marker() const noexcept { return m_marker.Get(); }
  void SetMarker(engine::Behaviour* marker) { m_marker = engine::Ref<engine::Behaviour>(marker); }

 protected:
  void Update() override;

 private:
  engine::Ref<ItemDataBinding> m_target;
  engine::Ref<engine::Behaviour> m_marker;
};

}  // namespace game
