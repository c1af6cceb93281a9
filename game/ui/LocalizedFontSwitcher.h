#pragma once
// LocalizedFontSwitcher: placed on a text next to a LocalizeStringEvent, it follows two localized
// assets, the text's font asset ("m_AssetReference", raising "m_UpdateAsset") and its material
// ("m_LocalizedMaterial", raising "m_UpdateMaterial"); the scene wires both events to the text.
// It takes over the string component's updates so that a new string is never shown in the old
// font: the first string (or one of a new string reference) is shown at once; later strings wait
// for the next font change, during which the text is blank, and the newest string is shown once
// the new font has arrived (at once when the font reference waits for completion).

#include <optional>
#include <string>
#include <utility>

#include "engine/localization/LocalizedAsset.h"
#include "engine/render/Material.h"
#include "engine/task/Task.h"
#include "engine/ui/Event.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/LocalizedAssetEvent.h"
#include "engine/ui/Text.h"

namespace game {

class FontAssetEvent : public engine::Event<engine::ui::FontAsset*> {};
class MaterialEvent : public engine::Event<engine::Material*> {};

class LocalizedFontSwitcher final : public engine::ui::LocalizedAssetEvent<engine::ui::FontAsset, FontAssetEvent> {
 public:
  std::string_view TypeName() const override { return "LocalizedFontSwitcher"; }
  void Reflect(engine::Reflector& r) override;

  engine::LocalizedAsset<engine::Material>& LocalizedMaterial() noexcept { return m_LocalizedMaterial; }
  MaterialEvent& OnUpdateMaterial() noexcept { return m_UpdateMaterial; }
  // The text on the same object (looked up once), or null.
  engine::ui::Text* TextComponent();
  // The newest string received from the string component, or none.
  const std::optional<std::string>& LatestText() const noexcept { return m_latestText; }
  // True while a font change keeps the text blank.
  bool FontChangePending() const noexcept { return m_pending > 0; }

  // Takes over the string component's update event (persistent listeners off, runtime ones
  // removed, OnStringChanged added); nothing without a string component.
  void HookStringEvent();
  void OnStringChanged(const std::string& text);
  void UpdateMaterial(engine::Material* material);

  static constexpr std::string_view MissingMaterialText = "LocalizedFontSwitcher: the localized material is missing";

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void UpdateAsset(engine::ui::FontAsset* font) override;

 private:
  engine::Task<> UpdateFontAsync(engine::ui::FontAsset* font);
  std::pair<std::string, std::string> CurrentReference();

  engine::LocalizedAsset<engine::Material> m_LocalizedMaterial;
  MaterialEvent m_UpdateMaterial;
  engine::Ref<engine::ui::Text> m_text;
  bool m_textLooked = false;
  std::optional<std::string> m_latestText;
  bool m_applied = false;
  std::pair<std::string, std::string> m_appliedReference;
  int m_materialHandler = 0;
  int m_pending = 0;
};

}  // namespace game
