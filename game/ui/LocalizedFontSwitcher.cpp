/*
 * Holds back new strings until the font that goes with them is in place. OnEnable puts
 * OnStringChanged on the string component's event; that method shows a string only at first or
 * after a change of reference, and otherwise just records it. A font change then reaches
 * UpdateAsset, which blanks the text, applies the font and shows the recorded string after the
 * wait. Material changes are passed on separately while the component is enabled.
 */
#include "game/ui/LocalizedFontSwitcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/task/Waits.h"
#include "engine/ui/LocalizeStringEvent.h"

namespace game {

using Base = engine::ui::LocalizedAssetEvent<engine::ui::FontAsset, FontAssetEvent>;

void LocalizedFontSwitcher::Reflect(engine::Reflector& r) {
  Base::Reflect(r);
  r.Field("m_LocalizedMaterial", m_LocalizedMaterial);
  r.Field("m_UpdateMaterial", m_UpdateMaterial);
}

engine::ui::Text* LocalizedFontSwitcher::TextComponent() {
  // The flag also remembers a failed lookup, so a text component added later is not found.
  if (!m_textLooked) {
    m_text = engine::Ref<engine::ui::Text>(GetComponent<engine::ui::Text>());
    m_textLooked = true;
  }
  return m_text.Get();
}

void LocalizedFontSwitcher::OnEnable() {
  Base::OnEnable();
  HookStringEvent();
  // 0 stands for no handler, which keeps a repeated enable from registering twice.
  if (m_materialHandler == 0) {
    m_materialHandler = m_LocalizedMaterial.AddAssetChanged([this](engine::Material* m) { UpdateMaterial(m); });
  }
}

void LocalizedFontSwitcher::OnDisable() {
  Base::OnDisable();
  if (m_materialHandler != 0) m_LocalizedMaterial.RemoveAssetChanged(m_materialHandler);
  m_materialHandler = 0;
}

std::pair<std::string, std::string> LocalizedFontSwitcher::CurrentReference() {
  auto* strings = GetComponent<engine::ui::LocalizeStringEvent>();
  if (!strings) return {};
  return {strings->StringReference().TableReference(), strings->StringReference().TableEntryReference()};
}

void LocalizedFontSwitcher::HookStringEvent() {
  auto* strings = GetComponent<engine::ui::LocalizeStringEvent>();
  if (!strings) return;
  m_appliedReference = CurrentReference();
  auto& event = strings->OnUpdateString();
  for (int i = 0; i < event.PersistentListenerCount(); ++i) event.SetPersistentListenerState(i, false);
  event.RemoveAllListeners();
  event.AddListener([this](const std::string& text) { OnStringChanged(text); });
}

void LocalizedFontSwitcher::OnStringChanged(const std::string& text) {
  if (!m_applied || CurrentReference() != m_appliedReference) {
    if (engine::ui::Text* t = TextComponent()) t->SetText(text);
    m_appliedReference = CurrentReference();
    m_applied = true;
  }
  m_latestText = text;
}

void LocalizedFontSwitcher::UpdateMaterial(engine::Material* material) {
  if (!material) {
    engine::Log::Error(MissingMaterialText);
    return;
  }
  m_UpdateMaterial.Invoke(material);
}

void LocalizedFontSwitcher::UpdateAsset(engine::ui::FontAsset* font) {
  if (!m_latestText || m_latestText->empty()) {
    Base::UpdateAsset(font);
    return;
  }
  UpdateFontAsync(font).Forget();
}

engine::Task<> LocalizedFontSwitcher::UpdateFontAsync(engine::ui::FontAsset* font) {
  engine::ui::Text* text = TextComponent();
  std::string kept = text ? text->GetText() : std::string();
  // Cleared before the font is applied, so that the old string is not drawn in the new font.
  if (text) text->SetText("");
  // A counter, not a flag, because a second font change can start while the first still waits.
  ++m_pending;
  Base::UpdateAsset(font);
  // The text must not stay blank: the wait ends once the font reference has finished loading
  // (at once when it waits for completion).
  auto& fonts = AssetReference();
  co_await engine::WaitUntil([&fonts] { return fonts.WaitForCompletion() || !fonts.IsLoading(); },
                             engine::PlayerLoopTiming::Update, GetCancellationTokenOnDestroy());
  --m_pending;
  // The newest string is read after the wait, so one that arrived meanwhile is shown; the kept
  // text serves when the newest is empty.
  if (engine::ui::Text* t = TextComponent()) t->SetText(m_latestText && !m_latestText->empty() ? *m_latestText : kept);
}

}  // namespace game
