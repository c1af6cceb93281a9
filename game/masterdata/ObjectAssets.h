#pragma once
// ObjectAssets: the preloaded sprite (icon) and prefab of one enabled object.

#include "engine/render/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class ObjectAssets {
 public:
  ObjectAssets(engine::Ref<engine::Sprite> sprite, engine::Ref<engine::GameObject> prefab)
      : m_sprite(std::move(sprite)), m_prefab(std::move(prefab)) {}

  // The object's icon, loaded by its spriteKey.
  engine::Sprite* Sprite() const noexcept { return m_sprite.Get(); }
  // The object's prefab (a detached game object to read or instantiate), loaded by its prefabKey.
  engine::GameObject* Prefab() const noexcept { return m_prefab.Get(); }

 private:
  engine::Ref<engine::Sprite> m_sprite;
  engine::Ref<engine::GameObject> m_prefab;
};

}  // namespace game
