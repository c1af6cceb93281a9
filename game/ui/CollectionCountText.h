#pragma once
// CollectionCountText: shows, once when it starts, how many of the enabled objects the player has
// unlocked, out of how many: "unlocked/enabled" (the cards' progress separator). An object is
// unlocked without a saved record of its unlock achievement or with a completed one; a disabled
// object counts in neither number. The text is not refreshed while the component lives.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace game {

class CollectionCountText final : public engine::MonoBehaviour {
 public:
  ENGINE_TYPE_NAME(CollectionCountText)
  void Reflect(engine::Reflector& r) override;

  void SetText(engine::ui::Text* text) { m_text = engine::Ref<engine::ui::Text>(text); }
  // Fills the text (Start runs it).
  void Fill();

 protected:
  void Start() override { Fill(); }

 private:
  engine::Ref<engine::ui::Text> m_text;
};

}  // namespace game
