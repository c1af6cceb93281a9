#pragma once
// KindSettingsAsset: the data asset of the per-kind settings (indexed by kind) and the per-object
// item records. Both lists start empty; the asset file fills them.

#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/gameplay/KindSettings.h"
#include "game/gameplay/ObjectItemSettings.h"

namespace game {

class KindSettingsAsset final : public engine::ScriptableObject {
 public:
  ENGINE_TYPE_NAME(KindSettingsAsset)
  // The asset's key under content/.
  static constexpr const char* AssetKey = "gameplay/KindSettings";

  KindSettingsAsset() = default;

  const std::vector<KindSettings>& Kinds() const noexcept { return m_kinds; }
  const std::vector<ObjectItemSettings>& Items() const noexcept { return m_items; }

  void Reflect(engine::Reflector& r) override {
    r.Field("m_kinds", m_kinds);
    r.Field("m_items", m_items);
  }

 private:
  std::vector<KindSettings> m_kinds;
  std::vector<ObjectItemSettings> m_items;
};

}  // namespace game
